-- Side-by-side benchmark game: the scenes of the LÖVE comparison harness,
-- written with the engine's script API as a game would write them.
--
--   A      N 32 x 32 sprites of one texture, each moved and turned by the
--          screen's onUpdate every frame
--   B      the same as A (the engine has no cheaper bulk path than elements)
--   C      a 1024 x 768 background, then N soft-edged sprites at opacity 0.7;
--          half move on screen, half in an equal area right of the screen
--   S      a static room: the background, then N soft-edged sprites at
--          opacity 0.7 at fixed places on screen; nothing moves
--   empty  nothing loaded or drawn
--
-- The wrapper (run-scene.sh) writes data/scripts/bench_args.lua with the
-- arguments; BenchClock comes from the benchmark build of the engine. The
-- screen's update runs once per frame before the frame is drawn, so the
-- update of frame k+1 starts when frame k has been presented: frame times
-- are the times between updates. Prints one "RESULT key=value ..." line.

dofile("data/scripts/bench_args.lua")

local T_MAIN = BenchClock.realtime()
local T0 = tonumber(os.getenv("LOVEBENCH_T0") or "")
local W, H = 1024, 768
local DT = 1 / 60
local SPRITE, HALF = 32, 16
local o = BenchArgs

-- A small deterministic generator (Park and Miller's): the scene only needs
-- spread-out values, the same in every run.
local seed = o.seed or 12345
local function random()
    seed = (seed * 16807) % 2147483647
    return seed / 2147483647
end

local function makeSprites(n, x0, x1)
    local s = {}
    for i = 1, n do
        local speed = 40 + 160 * random()
        local dir = random() * 2 * math.pi
        s[i] = {
            x = x0 + HALF + random() * (x1 - x0 - SPRITE),
            y = HALF + random() * (H - SPRITE),
            vx = math.cos(dir) * speed, vy = math.sin(dir) * speed,
            r = random() * 2 * math.pi,
            vr = (random() - 0.5) * 4,
            minx = x0 + HALF, maxx = x1 - HALF,
        }
    end
    return s
end

class 'BenchScene' (GameScreen)

function BenchScene:__init()
    GameScreen.__init(self, "bench")
    self.s, self.objs, self.n = {}, {}, 0
end

-- Moving sprites keep their state in the script (the same eight fields a
-- sprite has in the LÖVE scene) and their objects in a list beside it: a
-- ninth field would double each state table. A static room's props need
-- nothing once placed: the screen holds them.
function BenchScene:Place(list, picture, opacity, static)
    local objs = {}
    for i = 1, #list do
        local p = list[i]
        local obj = self:CreateObject("s" .. i, picture, p.x, p.y, 1, math.deg(p.r), 1, 1)
        if opacity then
            obj:SetOpacity(opacity)
        end
        objs[i] = obj
    end
    if not static then
        self.s, self.objs, self.n = list, objs, #list
    end
end

function BenchScene:Load()
    if o.scenario == "A" or o.scenario == "B" then
        local picture = Animation("data/textures/sprite.png")
        picture:SetHotSpot(HALF, HALF)
        self:Place(makeSprites(o.n, 0, W), picture)
    elseif o.scenario == "S" then
        self:CreateObject("background", Animation("data/textures/background.png"), W / 2, H / 2, 0, 0, 1, 1)
        local picture = Animation("data/textures/sprite_alpha.png")
        picture:SetHotSpot(HALF, HALF)
        self:Place(makeSprites(o.n, 0, W), picture, 0.7, true)
    elseif o.scenario == "C" then
        -- an animation's hot spot is its centre
        self:CreateObject("background", Animation("data/textures/background.png"), W / 2, H / 2, 0, 0, 1, 1)
        local picture = Animation("data/textures/sprite_alpha.png")
        picture:SetHotSpot(HALF, HALF)
        local nv = math.floor(o.n * (o.visible or 0.5) + 0.5)
        local on = makeSprites(nv, 0, W)
        local off = makeSprites(o.n - nv, W, 2 * W)
        -- visible and off-screen sprites interleaved in drawing order
        local all, a, b = {}, 1, 1
        for i = 1, o.n do
            if (i % 2 == 1 and a <= nv) or b > #off then
                all[i] = on[a]; a = a + 1
            else
                all[i] = off[b]; b = b + 1
            end
        end
        self:Place(all, picture, 0.7)
    end
    return true
end

-- The methods are looked up once per frame, as the scripting guide advises
-- for hot loops: every sprite is a GameObject.
function BenchScene:Move(dt)
    local s, objs, miny, maxy = self.s, self.objs, HALF, H - HALF
    if self.n == 0 then return end
    local first = objs[1]
    local setXY, setAngle = first.SetXY, first.SetAngle
    for i = 1, self.n do
        local p = s[i]
        local x, y = p.x + p.vx * dt, p.y + p.vy * dt
        if x < p.minx then x = 2 * p.minx - x; p.vx = -p.vx
        elseif x > p.maxx then x = 2 * p.maxx - x; p.vx = -p.vx end
        if y < miny then y = 2 * miny - y; p.vy = -p.vy
        elseif y > maxy then y = 2 * maxy - y; p.vy = -p.vy end
        p.x, p.y = x, y
        p.r = p.r + p.vr * dt
        local obj = objs[i]
        setXY(obj, x, y)
        setAngle(obj, p.r)
    end
end

-- ------------------------------------------------------------- measuring
local frame, total, wu = 0, 0, math.max(1, o.warmup)
local tPrev, tBegin, uBegin, sBegin, mBegin
local sumUpd = 0
local ft = {}
local tFirstFinished, T_LOADED, loadMs

local function pct(sorted, q)
    if #sorted == 0 then return 0 end
    return sorted[math.max(1, math.min(#sorted, math.ceil(q * #sorted)))]
end

local function fmt(v)
    if type(v) == "number" then
        if v == math.floor(v) and math.abs(v) < 1e15 then return string.format("%d", v) end
        return string.format("%.4f", v)
    end
    return tostring(v)
end

local function Report(t)
    local u1, s1, maxrss = BenchClock.rusage()
    local m1 = BenchClock.threadcpu()
    local measured = #ft
    local wall = measured > 0 and t - tBegin or 0
    table.sort(ft)
    local cpu = measured > 0 and (u1 - uBegin) + (s1 - sBegin) or 0
    local perFrame = function(v) return measured > 0 and 1000 * v / measured or 0 end
    local drawPresent = measured > 0 and wall - sumUpd or 0
    local first = tFirstFinished or t
    local kv = {
        scenario = o.scenario, n = o.n, frames = measured, warmup = wu, sync = o.sync,
        driver = os.getenv("SDL_VIDEODRIVER") or "default",
        wall_s = wall, fps = measured > 0 and measured / wall or 0, ms_per_frame = perFrame(wall),
        p50_ms = 1000 * pct(ft, 0.50), p95_ms = 1000 * pct(ft, 0.95),
        p99_ms = 1000 * pct(ft, 0.99), max_ms = 1000 * pct(ft, 1.0),
        cpu_user_s = measured > 0 and u1 - uBegin or 0, cpu_sys_s = measured > 0 and s1 - sBegin or 0,
        cpu_ms_per_frame = perFrame(cpu), cpu_cores = wall > 0 and cpu / wall or 0,
        main_cpu_ms_per_frame = measured > 0 and perFrame(m1 - mBegin) or 0,
        update_ms = perFrame(sumUpd), draw_ms = perFrame(drawPresent), present_ms = 0,
        drawcalls = -1, drawcallsbatched = -1, texturememory_kb = -1, maxrss_kb = maxrss,
        load_ms = loadMs,
        t0_to_main_ms = T0 and 1000 * (T_MAIN - T0) or -1,
        t0_to_loaded_ms = T0 and 1000 * (T_LOADED - T0) or -1,
        t0_to_first_present_ms = T0 and 1000 * (first - T0) or -1,
        t0_to_first_finished_ms = T0 and 1000 * (first - T0) or -1,
    }
    local order = { "scenario", "n", "frames", "warmup", "sync", "driver",
        "wall_s", "fps", "ms_per_frame", "p50_ms", "p95_ms", "p99_ms", "max_ms",
        "cpu_user_s", "cpu_sys_s", "cpu_ms_per_frame", "cpu_cores",
        "main_cpu_ms_per_frame", "update_ms", "draw_ms", "present_ms",
        "drawcalls", "drawcallsbatched", "texturememory_kb", "maxrss_kb",
        "load_ms", "t0_to_main_ms", "t0_to_loaded_ms",
        "t0_to_first_present_ms", "t0_to_first_finished_ms" }
    local parts = { "RESULT" }
    for _, k in ipairs(order) do parts[#parts + 1] = k .. "=" .. fmt(kv[k]) end
    BenchClock.write(table.concat(parts, " ") .. "\n")
end

function BenchScene:onUpdate(dt)
    frame = frame + 1
    local t = BenchClock.monotonic()
    -- frames 1 .. frame-1 are drawn and presented
    if frame == 2 then tFirstFinished = BenchClock.realtime() end
    if frame == wu + 1 then
        tBegin = t; uBegin, sBegin = BenchClock.rusage(); mBegin = BenchClock.threadcpu()
    elseif frame > wu + 1 then
        ft[#ft + 1] = t - tPrev
    end
    tPrev = t
    if (o.frames == 0 and frame == 2) or (o.frames > 0 and frame == total + 1) then
        if o.shot then BenchClock.shot(o.shot) end
        Report(t)
        GetApplication():PerformExit()
        return
    end
    self:Move(DT)
    if frame > wu then sumUpd = sumUpd + (BenchClock.monotonic() - t) end
end

function StartApplication(app)
    total = wu + o.frames
    local t0 = BenchClock.monotonic()
    local scene = BenchScene()
    GetKestin():GetMainScreenStack():Push(scene)
    scene:Enter()
    loadMs = 1000 * (BenchClock.monotonic() - t0)
    T_LOADED = BenchClock.realtime()
    collectgarbage("collect")
end

function ApplicationWillExit(app) end
function FullScreenChanged(app) end
function MessageBoxScreen() return nil end
