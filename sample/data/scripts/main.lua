-- The Lamp Room, the sample game. The engine runs this file at start-up and
-- then calls StartApplication with the application object.
--
-- Levels (the -loadLevel switch):
--   smoke   leaves the game by itself after a few seconds (for headless runs)
--
-- A short intro movie plays over the room first (a click skips it). Click
-- the lamp to light the room; a message box then says so, and its OK button
-- (or Enter) leaves.

Sample = {
    strings = "data/strings/sample.txt",
    chimePeriod = 2.5,
    smokeSeconds = 3.0,
    -- The intro: 256 x 192 pictures scaled to the layout, with a soundtrack.
    introMovie = "data/movies/intro.ogv",
    introSound = "data/movies/intro.ogg",
    introSeconds = 2.4,
    chimes = 0,
    -- Where the lamp stands (its centre; it is 96 x 160).
    lampX = 600,
    lampY = 300,
    done = false,
    -- The key left of 1 (` on a US keyboard) opens the developer console;
    -- its command "close" closes it.
    consoleKey = 192,
    -- Labels and captions: a 30-pixel font drawn at half its size.
    labelFont = "data/fonts/Georgia_30_yellow.fnt",
}

-- The engine's log, its string tables and its console, each used when the
-- engine build has it.
local function Log(level, text)
    if VLog then
        VLog(level, "sample: " .. text)
    end
end

local function Text(key)
    if GetLocalizedString then
        return GetLocalizedString(key)
    end
    return key
end

local function Show(text)
    if DebugLog then
        DebugLog(text)
    end
end

-- Timers run only while they sit in an updated part of the tree: on the
-- room (the console is paused while hidden). False when there is no room.
local function Attach(object)
    local place = Sample.room
    if place then
        object:AttachTo(place)
        return true
    end
    return false
end

-- The room: a game screen with the background, the lamp to click and the
-- task of lighting the room. Clicking the lamp takes it away and completes
-- the task; the next key or click then leaves the game.
class 'LampRoom' (GameScreen)

function LampRoom:__init()
    GameScreen.__init(self, "LampRoom")
end

function LampRoom:Load()
    -- The background picture is half the layout size: scaled by 2.
    self.background = self:CreateObject("background", Animation("data/textures/background.png"), 512, 384, 0, 0, 2, 2)
    local lamp = self:CreateObject("lamp", Animation("data/textures/lamp.png"), Sample.lampX, Sample.lampY, 1, 0, 1, 1)
    lamp:SetHitTestBoundsOnly(true)
    lamp:SetCursorName("hand")
    self.glow = SampleLampGlow(self)

    local room = Task("light the room")
    room:SetOnCompleteAction("SampleRoomDone")
    local switch = Task("lamp")
    switch:SetOnCompleteAction("SampleTaskDone")
    room:AddSubtask(switch)
    self:SetTask(room)
    SampleBuildMenu(self)
    SampleDust(self)
    Log(2, "room loaded")
    return true
end

function LampRoom:onEnter()
    Log(2, "room entered")
    return true
end

function LampRoom:onLeave()
    Log(2, "room left")
    return true
end

function LampRoom:onGameObjectLeftDown(object)
    Log(2, "pressed " .. object:GetName())
    return true
end

function LampRoom:onGameObjectLeftUp(object)
    Log(2, "released " .. object:GetName())
    return true
end

function LampRoom:onGameObjectClick(object)
    Log(2, "clicked " .. object:GetName())
    if SampleEndIntro("skipped") then
        return true
    elseif Sample.done then
        SampleQuit()
    elseif object:GetName() == "lamp" then
        self:RemoveObject("lamp")
        if self.glow then
            self.glow:Destroy()
            self.glow = nil
        end
        self:GetTask():GetSubtaskByName("lamp"):SetComplete(true)
    end
    return true
end

function LampRoom:onLeftMouseDown(point)
    if SampleEndIntro("skipped") then
        return true
    elseif Sample.done then
        SampleQuit()
    end
    return true
end

function LampRoom:onKeyDown(key)
    Log(3, "key " .. key)
    if key == Sample.consoleKey then
        SampleOpenConsole()
        return true
    end
    if Sample.done then
        SampleQuit()
        return true
    end
    return false
end

-- A warm glow over the lamp: a small composition whose one element pulses
-- in a two-second cycle. Nil when the engine build has no compositions.
function SampleLampGlow(room)
    if not CreateCompositionSequence then
        return nil
    end
    local glow = CreateCompositionSequence()
    local light = CreateCompositionElement("data/textures/lamp.png")
    light:SetHotSpot(48, 80)
    light:SetXY(Sample.lampX, Sample.lampY)
    light:SetScale(1.15)
    local pulse = light:GetEffector()
    pulse:SetKey(4, 0, 0.15)
    pulse:SetKey(4, 1, 0.45)
    pulse:SetKey(4, 2, 0.15)
    pulse:SetMode(4)
    glow:AddElement(light)
    glow.blendColor = 0xFFFFE080
    glow.duration = 2
    glow.cyclic = true
    glow.z = 2
    room:Add(glow)
    pulse:Play()
    glow:Play()
    Log(2, "glow started")
    return glow
end

function SampleTaskDone(task)
    Log(2, "task complete: " .. task:GetName())
end

function SampleRoomDone(task)
    Sample.done = true
    Log(2, "task complete: " .. task:GetName())
    Show(Text("SAMPLE_DONE"))
    GetKestin():DisplayMessage(Text("SAMPLE_DONE_TITLE"), Text("SAMPLE_DONE"))
end

-- The message box the engine shows (DisplayMessage): it fills "lblTitle"
-- and "lblText"; the OK button leaves the game.
class 'SampleMessageBox' (Screen)

function SampleMessageBox:__init()
    Screen.__init(self, "MessageBox")
    local panel = CreateSimplePanelSolid("messagePanel", 400, 200, 30, 30, 50, 230)
    panel:SetXY(312, 260)
    panel:SetZ(50)
    self:Add(panel)
    local title = CreateSimpleLabel("lblTitle")
    title:SetFont(Sample.labelFont)
    title:SetFontScale(0.5)
    title:SetXY(20, 12)
    title:SetTextColor(255, 255, 230, 160)
    panel:Add(title)
    -- Controls are placed by their rect, relative to the parent.
    local text = CreateTextField()
    text:SetName("lblText")
    text:SetRect(20, 50, 360, 60)
    text:SetAttribute("Font name", Sample.labelFont)
    text:SetAttribute("Font size", 0.6)
    panel:Add(text)
    local ok = CreateButton("btnOk", "data/textures/button.png")
    ok:SetMode(0)
    ok:SetXY(200, 160)
    ok.title = "OK"
    -- The caption covers the button's frame but leaves the clicks to it.
    local caption = ok:GetCaption()
    caption:SetRect(0, 0, 200, 48)
    caption:SetAttribute("Font name", Sample.labelFont)
    caption:SetAttribute("Font size", 0.6)
    caption:SetIgnoresMouse(true)
    ok.keyEquivalent = 13
    ok:SetAction("OnOk", self)
    panel:Add(ok)
end

function SampleMessageBox:OnOk(button)
    Log(2, "message box " .. button.title)
    SampleQuit()
end

function MessageBoxScreen()
    return SampleMessageBox()
end

function StartApplication(app)
    Log(2, "starting (logo " .. tostring(_START_WITH_LOGO) .. ", level " .. tostring(_START_WITH_LEVEL) .. ")")
    if SetStringTable then
        SetStringTable(Sample.strings)
    end
    Show(Text("SAMPLE_WELCOME"))
    Show(Text("SAMPLE_HELP"))
    Log(2, "screen " .. app:GetScreenWidth() .. " x " .. app:GetScreenHeight())
    SampleCursors()

    -- The stack keeps the room from here on.
    Sample.room = LampRoom()
    GetKestin():GetMainScreenStack():Push(Sample.room)
    Sample.room:Enter()
    Sample.room:FadeIn()

    local chime = CreateTimer(Sample.chimePeriod, "SampleChime")
    chime.cyclic = true
    Attach(chime)

    SampleStartIntro()

    if _START_WITH_LEVEL == "smoke" and not Attach(CreateTimer(Sample.smokeSeconds, "SampleQuit")) then
        SampleQuit()
    end
end

-- The intro covers the room until it ends or a click skips it; the mouse
-- goes through it to the room, which ends it.
function SampleStartIntro()
    if not CreateMovie then
        return
    end
    local movie = CreateMovie()
    movie:setVolume(1)
    movie:PlayMovie(Sample.introMovie, Sample.introSound)
    if not movie:IsPlaying() or not Attach(movie) then
        movie:Release()
        return
    end
    movie:SetXY(512, 384)
    movie:SetScale(4)
    movie:SetZ(100)
    movie:SetIgnoresMouse(true)
    Sample.intro = movie
    Attach(CreateTimer(Sample.introSeconds, "SampleIntroOver"))
    Log(2, "intro started")
end

function SampleIntroOver()
    SampleEndIntro("over")
end

-- False when no intro plays.
function SampleEndIntro(how)
    local movie = Sample.intro
    if not movie then
        return false
    end
    Sample.intro = nil
    movie:StopMovie()
    movie:Destroy()
    movie:Release()
    Log(2, "intro " .. how)
    return true
end

-- The arrow is the default cursor, its hot spot at the tip; the hand shows
-- over the lamp, pointing with its fingertip, and the arrow comes back when
-- the mouse leaves it.
function SampleCursors()
    local arrow = CreateCursorByTextureName("arrow", "data/textures/cursor.png")
    arrow:GetAnimation():SetHotSpot(0, 0)
    GetKestin():SetDefaultCursor(arrow)
    local hand = CreateCursorByTextureName("hand", "data/textures/hand.png")
    hand:GetAnimation():SetHotSpot(10, 0)
    GetKestin():AddCursor(hand)
end

-- Dust drifting in the lamp's light, from the room's particle description.
function SampleDust(room)
    local dust = CreateParticleSystem("data/particles/dust.psi", Animation("data/textures/spark.png"))
    dust:SetXY(Sample.lampX, Sample.lampY)
    dust:SetEmiterRect(-70, -90, 140, 180, false)
    dust.z = 2
    room:Add(dust)
end

-- The keys go to the console only once the input target is next updated,
-- which every change of the main screen stack does: a screen pushed and
-- popped at once makes that change.
local function SampleRefreshKeys()
    local stack = GetKestin():GetMainScreenStack()
    local blink = Screen("keys")
    stack:Push(blink)
    stack:Pop()
    blink:Destroy()
end

function SampleOpenConsole()
    Console:Show()
    SampleRefreshKeys()
    Log(2, "console opened")
end

if ConsoleCommands then
    ConsoleCommands.close = function(words)
        Console:Hide()
        SampleRefreshKeys()
        Log(2, "console closed")
        return "closed"
    end
end

function SampleChime()
    Sample.chimes = Sample.chimes + 1
    PlaySound(GetAudioManager(), "cursor_change", false)
    Log(3, Text("SAMPLE_CHIME") .. " (" .. Sample.chimes .. ")")
end

function SampleQuit()
    Log(2, "exit")
    GetApplication():PerformExit()
end

function FullScreenChanged(app)
    Log(2, "full screen " .. tostring(app:IsFullScreen()))
end

function ApplicationWillExit(app)
    Log(2, Text("SAMPLE_GOODBYE"))
end

-- Labels measure their text at half the font's size and draw it at their
-- own scale, so text drawn at scale 1 overflows its bounds (and a centred
-- caption sits down and to the right). A font made at twice the size, drawn
-- at scale 0.5, keeps the drawn text and its bounds the same.

local function SampleLabelText(label, text)
    label:SetFont(Sample.labelFont)
    label:SetFontScale(0.5)
    label:SetText(text)
end

-- A button's caption is black until given a colour, hidden until shown, and
-- centred in the button at its next frame after GetCaption.
local function SampleCaption(button, text)
    local caption = button:GetCaption()
    SampleLabelText(caption, text)
    caption:SetTextColor(255, 255, 255, 255)
    caption:SetVisible(true)
end

-- A small menu in the bottom-left corner: a panel, a title and two buttons.
-- The panel fades in; the pulse button pulses when clicked.
function SampleBuildMenu(screen)
    if not CreateSimplePanelSolid then
        return
    end
    local panel = CreateSimplePanelSolid("menu", 240, 150, 20, 20, 40, 200)
    panel:SetXY(20, 600)
    panel:SetZ(10)
    screen:Add(panel)
    panel:SetEffect("Menu.Show", CreateFadeEffect(0.5))
    panel:dispatchEvent(Event("Menu.Show"))

    local title = CreateSimpleLabel("Lamp Room")
    SampleLabelText(title, "Lamp Room")
    title:SetXY(20, 10)
    title:SetTextColor(255, 255, 230, 160)
    panel:Add(title)

    local hint = CreateSimpleButton("menuHint", "data/textures/button.png")
    hint:SetTexture("data/textures/button.png", 0, 0, 0, 0)
    hint:SetHitTestBoundsOnly(true)
    hint:SetCursorName("hand")
    hint:SetXY(120, 60)
    hint:SetAction("SampleMenuHint")
    SampleCaption(hint, "Hint")
    panel:Add(hint)

    local pulse = CreateSimpleButton("menuPulse", "data/textures/button.png")
    pulse:SetTexture("data/textures/button.png", 0, 0, 0, 0)
    pulse:SetHitTestBoundsOnly(true)
    pulse:SetXY(120, 115)
    pulse:SetEffect("Menu.Pulse", PulsatingEffect(0.1, 0.5, 2, false))
    pulse:SetAction("SampleMenuPulse")
    SampleCaption(pulse, "Pulse")
    panel:Add(pulse)
end

function SampleMenuHint(button)
    Log(2, "menu: " .. button:GetName())
    Show(Text("Click the lamp."))
end

function SampleMenuPulse(button)
    Log(2, "menu: " .. button:GetName())
    button:dispatchEvent(Event("Menu.Pulse"))
end
