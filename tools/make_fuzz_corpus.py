#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into tests/fuzz/corpus/<target>/.

Each seed follows its target's input layout (see tests/fuzz/*Fuzz.cpp). The
reproducers of faults found earlier sit beside the seeds, named repro_*.
Run from anywhere: python3 tools/make_fuzz_corpus.py
The movie seeds are encoded with the system's libtheora and libsndfile.
"""

import ctypes
import ctypes.util
import io
import os
import shutil
import struct
import tempfile
import wave
import zipfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fuzz", "corpus")


def put(target, name, data, root=ROOT):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed_" + name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def sized(s):
    b = s.encode("latin-1") if isinstance(s, str) else s
    return bytes([len(b)]) + b


def f32(*values):
    return b"".join(struct.pack("<f", v) for v in values)


def ini():
    put("ini", "empty", sized("Game") + sized("Title") + sized("Kestin") + sized("Game") + sized("Width"))
    put("ini", "app", sized("Game") + sized("Title") + sized("New") + sized("Screen") + sized("Width")
        + b"[Game]\r\nTitle = \"Old title\"\r\n\r\n[Screen]\r\nWidth=800\r\nHeight=600\r\n")
    put("ini", "comments", sized("a") + sized("b") + sized("c") + sized("A") + sized("B")
        + b"; comment\n[A]\nb='quoted'\n  [ a ]  \nB = 2\n[broken\nkey without equals\n")


def desktop_registry():
    put("desktop_registry", "new", sized("Wallpaper") + sized("/tmp/a.bmp") + sized("TileWallpaper")
        + sized("XDG_DESKTOP_DIR=\"$HOME/Desk\"\n") + b"")
    put("desktop_registry", "existing", sized("wallpaper") + sized("") + sized("Other")
        + sized("XDG_DOCUMENTS_DIR=\"/abs/docs\"\nXDG_DESKTOP_DIR=\"$HOME\"\n")
        + b"Wallpaper=/x.bmp\nOther=1\n=nameless\nno equals\n")


def links():
    put("links", "play", bytes([1]) + sized("-noLogo -loadLevel room2")
        + b"[InternetShortcut]\r\nURL=https://example.org/play\r\n")
    put("links", "switches", bytes([0]) + sized("-waitDebugger 5 -loadLevel -noLogo")
        + b"  https://example.org/survey \r\n")
    put("links", "empty", bytes([2]) + sized("-waitDebugger") + b"")


def string_table():
    put("string_table", "table", bytes([2]) + sized("Hello") + sized("a \"quoted\" \\ text\nline two")
        + b"[ZEKSTRINGTABLE]\r\nTITLE = \"The game\"\r\n; comment\r\nA = \"x\\ny\\\"z\"\r\n")
    put("string_table", "broken", bytes([0]) + b"[ZEKSTRINGTABLE]\nA = \"1\"\nX \"abc\"\nB = \"open")


def font():
    put("font", "font", "[ZEKFONT]\r\nBitmap = glyphs.png\r\n"
        + "".join("Char = \"%s\", %d, 0, 8, 12, 1, 1\r\n" % (c, i * 8) for i, c in enumerate("AB ?ab"))
        + "Char = 32, 0, 0, 4, 12, 0, 0\r\nTracking = 1\r\n")
    put("font", "malformed", "[ZEKFONT]\nBitmap =\nChar = \"A\", 0, 0\nChar = 300, 1, 1, 1, 1, 1, 1\n")


def particles():
    def description(rate, lifetime, life, speed, size):
        body = struct.pack("<Ii", 0xDEADBEEF, rate) + f32(lifetime, life, life, 0, 6.28)
        body += bytes([1, 0x7F, 0x7F, 0x7F])
        body += f32(speed, speed * 2, 0, 10, -5, 5, 0, 3, size, 0, 0.5, 0, 1, 0.2, 1, 1, 1, 1, 0, 0, 0, 0, 0.1, 0.1)
        assert len(body) == 128
        return body
    head = f32(1.0 / 60, 100, 50) + bytes([100])
    put("particles", "endless", head + description(100, -1, 2, 50, 16))
    put("particles", "burst", head + description(2000, 0.5, 0.25, 200, 4))
    put("particles", "short", head + b"\x00" * 40)


def animation():
    trace = bytes([3]) + f32(0, 0, 1, 10, 0.5, 5)
    put("animation", "trace", bytes([1]) + trace + bytes([0, 1]) + f32(-1, 0, 0.25, 0.5, 1, 2, 1e9, -1e9))
    one = bytes([1]) + f32(-5, 100) + bytes([1]) + f32(3) + bytes([0]) + f32(0, 1, 2, -7.75, 4, 5, 6, 7)
    put("animation", "one_key", bytes([1]) + one)
    ops = bytes([5]) + bytes([0, 4]) + f32(0, 0, 0.1) + bytes([1, 4]) + f32(1, 1, 0.1) + bytes([4, 12]) + f32(0.1)
    ops += bytes([9]) + f32(0.1) + bytes([3]) + f32(-2, 0.1)
    put("animation", "animator", bytes([2]) + ops + f32(30))
    frames = struct.pack("<I", 18) + f32(12) + bytes([4]) + f32(*[0.1] * 16) + b"\x00" * 12
    frames += f32(1, 10, 0, 0, 64) + bytes([6]) + f32(0, 0, 64, 64, 0.5, 10) + struct.pack("<I", 3)
    put("animation", "frames", bytes([4]) + frames)


def bmp(width, height):
    row = (width * 3 + 3) & ~3
    pixels = b"".join(bytes((x * 40 % 256, y * 60 % 256, 128) * 1) for y in range(height) for x in range(width))
    rows = b"".join(pixels[y * width * 3:(y + 1) * width * 3] + b"\x00" * (row - width * 3) for y in range(height))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def png(width, height):
    raw = b"".join(b"\x00" + bytes((x * 50 % 256, y * 70 % 256, 200, 255) * 1) for y in range(height)
                   for x in range(1) for _ in [0]) if False else b""
    raw = b"".join(b"\x00" + b"".join(bytes((x * 50 % 256, y * 70 % 256, 200, 255)) for x in range(width))
                   for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def dds(width, height, four_cc):
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x1007, height, width, 0, 0, 0) + b"\x00" * 44
    header += struct.pack("<II4sIIIII", 32, 4, four_cc, 0, 0, 0, 0, 0) + struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    block = 8 if four_cc == b"DXT1" else 16
    return header + b"\x5a" * (((width + 3) // 4) * ((height + 3) // 4) * block)


def image():
    put("image", "bmp", bmp(5, 3))
    put("image", "png", png(4, 4))
    put("image", "dxt1.dds", dds(8, 4, b"DXT1"))
    put("image", "dxt5.dds", dds(5, 5, b"DXT5"))
    tga = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, 2, 2, 32, 8) + bytes(range(16))
    put("image", "tga", tga)


def wav(rate, channels, frames):
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", (i * 997) % 20000 - 10000) for i in range(frames * channels)))
    return out.getvalue()


def audio():
    put("audio", "mono_22050.wav", wav(22050, 1, 300))
    put("audio", "stereo_48000.wav", wav(48000, 2, 1201))
    put("audio", "short.wav", wav(44100, 1, 3)[:40])


class ZipCrypto:
    """Traditional PKWARE encryption, as zip tools write it."""

    def __init__(self, password):
        self.keys = [0x12345678, 0x23456789, 0x34567890]
        for c in password:
            self.update(c)

    @staticmethod
    def crc(value, byte):
        return zlib.crc32(bytes([byte]), value ^ 0xFFFFFFFF) ^ 0xFFFFFFFF

    def update(self, byte):
        self.keys[0] = self.crc(self.keys[0], byte)
        self.keys[1] = (self.keys[1] + (self.keys[0] & 0xFF)) & 0xFFFFFFFF
        self.keys[1] = (self.keys[1] * 134775813 + 1) & 0xFFFFFFFF
        self.keys[2] = self.crc(self.keys[2], self.keys[1] >> 24)

    def encrypt(self, data):
        out = bytearray()
        for b in data:
            t = (self.keys[2] | 2) & 0xFFFF
            out.append(b ^ (((t * (t ^ 1)) >> 8) & 0xFF))
            self.update(b)
        return bytes(out)


def stored_zip(entries, password=None):
    """A zip of stored entries, each encrypted with the password when given."""
    body, central = b"", b""
    for name, data in entries:
        crc = zlib.crc32(data) & 0xFFFFFFFF
        payload, flags = data, 0
        if password is not None:
            header = bytes(11) + bytes([crc >> 24])
            payload = ZipCrypto(password.encode()).encrypt(header + data)
            flags = 1
        local = struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, 0, 0, 0, crc, len(payload), len(data),
                            len(name), 0) + name.encode()
        central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, 0, 0, 0, crc, len(payload),
                               len(data), len(name), 0, 0, 0, 0, 0, len(body)) + name.encode()
        body += local + payload
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central), len(body), 0)
    return body + central + end


def zip_pack():
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        # Fixed dates, so the seeds come out the same on every run.
        for name, text in (("data/scripts/main.lua", "print('hello')\n" * 20), ("A.TXT", "upper"), ("empty.txt", "")):
            z.writestr(zipfile.ZipInfo(name, (2020, 1, 1, 0, 0, 0)), text, zipfile.ZIP_DEFLATED)
    put("zip_pack", "deflated.zip", out.getvalue())
    put("zip_pack", "zipcrypto.zip", stored_zip([("a.txt", b"secret text"), ("b\\c.txt", b"x" * 40)], "kestin"))
    inner = stored_zip([("a.txt", b"inner")], "nitsek")
    put("zip_pack", "nested.zip", stored_zip([("pack.zip", inner)], "kestin"))


def profile():
    put("profile", "sized", struct.pack("<I", 5) + b"Name\x00" + struct.pack("<I", 3) + b"abc" + struct.pack("<I", 0))
    put("profile", "lines", b"level=2\r\nscore=100\nlast")
    body = struct.pack("<I", 4) + b"save"
    put("profile", "with_sum", body + struct.pack("<I", zlib.crc32(body) & 0xFFFFFFFF))


def typed_text():
    put("typed_text", "utf8", "Grüße € – “quoted” ©".encode("utf-8"))
    put("typed_text", "cp1252", bytes(range(0x20, 0x100)))
    put("typed_text", "broken_utf8", b"\xc3\x28\xe2\x82\xf0\x9f\x98\x80\xff\xfe\xed\xa0\x80")


def event_translation():
    def event(pick, body):
        return bytes([pick]) + sized(body)
    key = struct.pack("<IIIBBBBiiHHI", 0x300, 0, 1, 1, 0, 0, 0, 4, 97, 0, 0, 0)
    text = struct.pack("<III", 0x303, 0, 1) + b"a\x00" + b"\x00" * 30
    motion = struct.pack("<IIIIIiiii", 0x400, 0, 1, 0, 0, 100, 50, 3, -2)
    button = struct.pack("<IIIIBBBBii", 0x401, 0, 1, 0, 1, 1, 1, 0, 10, 20)
    window = struct.pack("<IIIBBBBii", 0x200, 0, 1, 5, 0, 0, 0, 640, 480)
    put("event_translation", "keys", bytes([0]) + event(2, key) + event(4, text) + event(3, key))
    put("event_translation", "mouse", bytes([5]) + event(5, motion) + event(6, button) + event(7, button)
        + event(8, motion) + event(1, window) + event(0, b""))


OGG_CRC = []
for i in range(256):
    r = i << 24
    for _ in range(8):
        r = ((r << 1) ^ 0x04C11DB7 if r & 0x80000000 else r << 1) & 0xFFFFFFFF
    OGG_CRC.append(r)


def ogg_page(serial, sequence, granule, packets, flags=0):
    """One page of whole packets (flags: 2 begins the stream, 4 ends it)."""
    lacing = b""
    for p in packets:
        lacing += b"\xff" * (len(p) // 255) + bytes([len(p) % 255])
    assert len(lacing) <= 255
    page = bytearray(struct.pack("<4sBBqIIIB", b"OggS", 0, flags, granule, serial, sequence, 0, len(lacing)))
    page += lacing + b"".join(packets)
    crc = 0
    for b in page:
        crc = ((crc << 8) & 0xFFFFFFFF) ^ OGG_CRC[(crc >> 24) ^ b]
    page[22:26] = struct.pack("<I", crc)
    return bytes(page)


def ogg_pages(data):
    """(serial, flags, granule, packets) of each page of whole packets."""
    pages, at = [], 0
    while at < len(data):
        assert data[at:at + 4] == b"OggS"
        flags, granule, serial, _, _, count = struct.unpack("<BqIIIB", data[at + 5:at + 27])
        lacing = data[at + 27:at + 27 + count]
        at += 27 + count
        packets, current = [], b""
        for n in lacing:
            current += data[at:at + n]
            at += n
            if n < 255:
                packets.append(current)
                current = b""
        assert current == b"", "packets across pages"
        pages.append((serial, flags, granule, packets))
    return pages


class ThInfo(ctypes.Structure):
    _fields_ = [("version", ctypes.c_ubyte * 3)] + [(n, ctypes.c_uint32) for n in (
        "frame_width", "frame_height", "pic_width", "pic_height", "pic_x", "pic_y", "fps_numerator",
        "fps_denominator", "aspect_numerator", "aspect_denominator")] + [(n, ctypes.c_int) for n in (
            "colorspace", "pixel_fmt", "target_bitrate", "quality", "keyframe_granule_shift")]


class ThComment(ctypes.Structure):
    _fields_ = [("user_comments", ctypes.c_void_p), ("comment_lengths", ctypes.c_void_p),
                ("comments", ctypes.c_int), ("vendor", ctypes.c_char_p)]


class OggPacket(ctypes.Structure):
    _fields_ = [("packet", ctypes.POINTER(ctypes.c_ubyte)), ("bytes", ctypes.c_long), ("b_o_s", ctypes.c_long),
                ("e_o_s", ctypes.c_long), ("granulepos", ctypes.c_int64), ("packetno", ctypes.c_int64)]


class ThPlane(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("stride", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte))]


def theora_packets(width, height, pixel_fmt, frames, offset=(0, 0)):
    """The three header packets and the (granule, packet) pairs of a ramp movie at 25 fps."""
    # The encoder needs the decoder library's common functions loaded first.
    common = ctypes.CDLL(ctypes.util.find_library("theoradec"), mode=ctypes.RTLD_GLOBAL)
    th = ctypes.CDLL(ctypes.util.find_library("theoraenc"))
    for name in ("th_info_init", "th_info_clear", "th_comment_init", "th_comment_clear"):
        setattr(th, name, getattr(common, name))
    th.th_encode_alloc.restype = ctypes.c_void_p
    th.th_encode_alloc.argtypes = [ctypes.POINTER(ThInfo)]
    for name in ("th_encode_ctl", "th_encode_flushheader", "th_encode_ycbcr_in", "th_encode_packetout",
                 "th_encode_free"):
        getattr(th, name).argtypes = None
    info = ThInfo()
    th.th_info_init(ctypes.byref(info))
    info.frame_width, info.frame_height = (width + offset[0] + 15) & ~15, (height + offset[1] + 15) & ~15
    info.pic_width, info.pic_height = width, height
    info.pic_x, info.pic_y = offset
    info.fps_numerator, info.fps_denominator = 25, 1
    info.aspect_numerator = info.aspect_denominator = 1
    info.pixel_fmt, info.quality, info.keyframe_granule_shift = pixel_fmt, 40, 6
    encoder = ctypes.c_void_p(th.th_encode_alloc(ctypes.byref(info)))
    assert encoder, "libtheoraenc refused the settings"
    every = ctypes.c_uint32(8)
    th.th_encode_ctl(encoder, 4, ctypes.byref(every), ctypes.c_size_t(4))
    comment = ThComment()
    th.th_comment_init(ctypes.byref(comment))
    packet = OggPacket()

    def taken():
        return ctypes.string_at(packet.packet, packet.bytes)
    headers = []
    while th.th_encode_flushheader(encoder, ctypes.byref(comment), ctypes.byref(packet)) > 0:
        headers.append(taken())
    fw, fh = info.frame_width, info.frame_height
    cw, ch = (fw if pixel_fmt == 3 else fw // 2), (fh // 2 if pixel_fmt == 0 else fh)
    data = []
    for k in range(frames):
        y = bytes((16 + 3 * x + 2 * r + 9 * k) % 220 + 16 for r in range(fh) for x in range(fw))
        cb = bytes((64 + 5 * x + k) % 256 for r in range(ch) for x in range(cw))
        cr = bytes((200 - 4 * r - k) % 256 for r in range(ch) for x in range(cw))
        planes = (ThPlane * 3)()
        keep = []
        for plane, (w, h, b) in zip(planes, ((fw, fh, y), (cw, ch, cb), (cw, ch, cr))):
            buffer = (ctypes.c_ubyte * len(b)).from_buffer_copy(b)
            keep.append(buffer)
            plane.width, plane.height, plane.stride = w, h, w
            plane.data = ctypes.cast(buffer, ctypes.POINTER(ctypes.c_ubyte))
        if k == 5:
            dup = ctypes.c_int(1)
            th.th_encode_ctl(encoder, 18, ctypes.byref(dup), ctypes.c_size_t(4))
        th.th_encode_ycbcr_in(encoder, planes)
        while th.th_encode_packetout(encoder, int(k == frames - 1), ctypes.byref(packet)) > 0:
            data.append((packet.granulepos, taken()))
    th.th_encode_free(encoder)
    th.th_comment_clear(ctypes.byref(comment))
    th.th_info_clear(ctypes.byref(info))
    return headers, data


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def vorbis_pages(seconds):
    """The pages of a mono Vorbis stream of a tone, encoded by libsndfile."""
    sf = ctypes.CDLL(ctypes.util.find_library("sndfile"))
    sf.sf_open.restype = ctypes.c_void_p
    sf.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    sf.sf_write_short.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int64]
    sf.sf_close.argtypes = [ctypes.c_void_p]
    folder = tempfile.mkdtemp()
    try:
        path = os.path.join(folder, "tone.ogg")
        info = SfInfo(0, 8000, 1, 0x200000 | 0x0060, 0, 0)
        handle = sf.sf_open(path.encode(), 0x20, ctypes.byref(info))
        assert handle, "libsndfile cannot write Ogg Vorbis"
        count = int(8000 * seconds)
        samples = (ctypes.c_short * count)(*[((i * 37) % 400 - 200) * 40 for i in range(count)])
        sf.sf_write_short(handle, samples, count)
        sf.sf_close(handle)
        with open(path, "rb") as f:
            return ogg_pages(f.read())
    finally:
        shutil.rmtree(folder)


def theora_movie(width, height, pixel_fmt, frames, offset=(0, 0), vorbis_first=False):
    serial = 0x7E0
    headers, data = theora_packets(width, height, pixel_fmt, frames, offset)
    video = [(2, 0, [headers[0]]), (0, 0, headers[1:])]
    page = []
    for i, (granule, packet) in enumerate(data):
        page.append(packet)
        if len(page) == 3 or i == len(data) - 1:
            video.append((4 if i == len(data) - 1 else 0, granule, page))
            page = []
    audio = [(flags, granule, packets) for _, flags, granule, packets in vorbis_pages(0.5)] if vorbis_first else []
    # Every beginning page first, then the headers, then the data of both streams in turn.
    ordered = [(0x5A5, p) for p in audio[:1]] + [(serial, video[0])]
    ordered += [(serial, video[1])] + [(0x5A5, p) for p in audio[1:2]]
    rest_video, rest_audio = video[2:], audio[2:]
    while rest_video or rest_audio:
        if rest_video:
            ordered.append((serial, rest_video.pop(0)))
        if rest_audio:
            ordered.append((0x5A5, rest_audio.pop(0)))
    sequence = {}
    out = b""
    for stream, (flags, granule, packets) in ordered:
        out += ogg_page(stream, sequence.get(stream, 0), granule, packets, flags)
        sequence[stream] = sequence.get(stream, 0) + 1
    return out


def theora():
    put("theora", "420_32x16.ogv", theora_movie(32, 16, 0, 12))
    put("theora", "422_35x21.ogv", theora_movie(35, 21, 2, 10, offset=(6, 4)))
    put("theora", "444_17x9.ogv", theora_movie(17, 9, 3, 10, offset=(1, 3)))
    put("theora", "420_odd_33x19.ogv", theora_movie(33, 19, 0, 10, offset=(7, 5)))
    put("theora", "vorbis_first.ogv", theora_movie(24, 16, 0, 12, vorbis_first=True))


# Script calls (tests/fuzz/ScriptCallFuzz.cpp): values by byte, names inline.
V = dict(nil=0, false=1, true=2, zero=3, one=4, minus_one=5, half=6, nan=7, inf=8, ninf=9, int_max=10,
         below_int_min=11, two32=12, two53=13, int64_min=14, huge=15, empty=16, E=17, button=18, long=19,
         table=20, function=21, two=22, hundred=23, lamp=24, neg_zero=25, tiny=26, digits=27, int_min=63)
STAGE, HOST, APP = 60, 61, 62


def slot(i):
    return 28 + i


def parent_of(i):
    return 44 + i


def member(name):
    return b"\xff" + sized(name)


def args(values):
    return bytes([len(values)] + [V[v] if isinstance(v, str) else v for v in values])


def new(cls, dest, *values):
    return bytes([0]) + member(cls) + bytes([dest]) + args(values)


def call(function, dest, *values):
    return bytes([1]) + member(function) + bytes([dest]) + args(values)


def send(name, target, *values, dest=15):
    return bytes([7]) + member(name) + bytes([dest, target]) + args(values)


def get(name, target, dest=15):
    return bytes([3]) + member(name) + bytes([dest, target])


def frames(n):
    return bytes([5, n - 1])


def script_calls():
    panel = call("CreateSimplePanelSolid", 0, "E", "hundred", "hundred", "one", "two", "two", "hundred") \
        + send("SimplePanel.Add", STAGE, slot(0))
    fade = lambda seconds: call("CreateFadeEffect", 1, seconds) + send("SimplePanel.SetEffect", slot(0), "E", slot(1)) \
        + new("Event", 2, "E") + send("SimplePanel.dispatchEvent", slot(0), slot(2))
    put("script_calls", "effect_dispatch_after_destroy", panel + fade("one") + frames(3) + send("SimplePanel.Destroy", slot(0))
                + frames(6) + new("Event", 3, "E") + send("SimplePanel.dispatchEvent", slot(0), slot(3)) + frames(8))
    label = call("CreateSimpleLabel", 0, "E") + send("SimpleLabel.Add", STAGE, slot(0))
    put("script_calls", "fade_not_finite", label + fade("nan").replace(b"SimplePanel", b"SimpleLabel") + frames(8)
                + fade("ninf").replace(b"SimplePanel", b"SimpleLabel") + frames(8))
    helper = call("CreateSprite", 0) + send("SpriteElement.Add", STAGE, slot(0)) + new("Animation", 1, "lamp") \
        + send("SpriteElement.SetAnimation", slot(0), slot(1)) + call("CreateAnimator", 2) \
        + send("Animator.SetKey", slot(2), "one", "zero", "zero") + send("Animator.SetKey", slot(2), "one", "half", "hundred") \
        + send("Animator.SetAnimationTime", slot(2), "half") + send("Animator.AttachTo", slot(2), slot(0)) \
        + call("CreateRandomAnimationHelper", 3, slot(2)) + send("SpriteElement.Add", STAGE, slot(3)) \
        + send("RandomAnimationHelper.Go", slot(3))
    for name, low, high in (("inf", "one", "inf"), ("ninf", "ninf", "one"), ("huge", "one", "huge")):
        put("script_calls", "random_interval_" + name, helper + send("RandomAnimationHelper.SetIntervalDistribution", slot(3),
                                                             low, high) + frames(8))
    button = call("CreateSimpleButton", 0, "E", "button") + send("SimpleButton.Add", STAGE, slot(0))
    put("script_calls", "button_frame_index_max", button + send("SimpleButton.SetTexture", slot(0), "button", "int_max", "zero",
                                                        "zero", "zero") + frames(2)
                + send("SimpleButton.SetTexture", slot(0), "button", "zero", "one", "two", "below_int_min") + frames(4))
    put("script_calls", "linker_source_inside_target", call("CreateSprite", 0) + send("SpriteElement.Add", STAGE, slot(0))
                + call("CreateSprite", 1) + send("SpriteElement.Add", slot(0), slot(1))
                + call("LinkElementsTranformations", 2, slot(1), slot(0), "false") + frames(8))
    # The only notification a script sets off: a text field's change, with the field destroyed in the frame.
    put("script_calls", "text_changed_while_destroyed", call("CreateTextField", 0) + send("TextField.Add", STAGE, slot(0))
        + send("TextField.SetText", slot(0), "E") + send("TextField.Destroy", slot(0))
        + send("TextField.SetText", slot(0), "long") + frames(2) + send("TextField.SetText", slot(0), "empty"))
    dead = call("CreateSprite", 0) + frames(2)
    put("script_calls", "dead_value_calls", dead + send("SpriteElement.GetX", slot(0)) + send("SpriteElement.SetXY", slot(0), "one", "one")
                + bytes([2]) + member("SpriteElement.SetXY") + bytes([15, slot(0)]) + args(["one", "one"])
                + get("SpriteElement.x", slot(0)) + send("SpriteElement.Add", STAGE, slot(0)))
    # Each value of the table once, at a method of many arguments, and the tree's own parent.
    put("script_calls", "every_value", call("CreateSprite", 0) + send("SpriteElement.Add", STAGE, slot(0))
        + b"".join(send("SpriteElement.SetXY", slot(0), v, v) for v in range(64)) + frames(2)
        + send("SpriteElement.Add", slot(0), parent_of(0)) + send("SpriteElement.Add", slot(0), slot(0)) + frames(2))


for make in (ini, desktop_registry, links, string_table, font, particles, animation, image, audio, zip_pack,
             profile, typed_text, event_translation, theora, script_calls):
    make()
