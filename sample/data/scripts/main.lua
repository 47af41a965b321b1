-- The Lamp Room, the sample game. The engine runs this file at start-up and
-- then calls StartApplication with the application object.
--
-- Levels (the -loadLevel switch):
--   smoke   leaves the game by itself after a few seconds (for headless runs)

Sample = {
    strings = "data/strings/sample.txt",
    chimePeriod = 2.5,
    smokeSeconds = 3.0,
    chimes = 0,
}

-- Timers run only while they sit in the tree; the console is an element the
-- engine keeps in it from start-up.
local function Attach(object)
    object:AttachTo(Console)
end

function StartApplication(app)
    VLog(2, "sample: starting (logo " .. tostring(_START_WITH_LOGO) .. ", level " .. tostring(_START_WITH_LEVEL) .. ")")
    SetStringTable(Sample.strings)
    DebugLog(GetLocalizedString("SAMPLE_WELCOME"))
    DebugLog(GetLocalizedString("SAMPLE_HELP"))
    VLog(2, "sample: screen " .. app:GetScreenWidth() .. " x " .. app:GetScreenHeight())

    local chime = CreateTimer(Sample.chimePeriod, "SampleChime")
    chime.cyclic = true
    Attach(chime)

    if _START_WITH_LEVEL == "smoke" then
        Attach(CreateTimer(Sample.smokeSeconds, "SampleQuit"))
    end
end

function SampleChime()
    Sample.chimes = Sample.chimes + 1
    PlaySound(GetAudioManager(), "cursor_change", false)
    VLog(3, "sample: " .. GetLocalizedString("SAMPLE_CHIME") .. " (" .. Sample.chimes .. ")")
end

function SampleQuit()
    VLog(2, "sample: smoke run done")
    GetApplication():PerformExit()
end

function FullScreenChanged(app)
    VLog(2, "sample: full screen " .. tostring(app:IsFullScreen()))
end

function ApplicationWillExit(app)
    VLog(2, "sample: " .. GetLocalizedString("SAMPLE_GOODBYE"))
end
