-- Run by ardour7-lua (see ardour-session.sh): a headless Ardour session with a MIDI track whose
-- region holds a chord for two bars, played with the transport rolling through the plug-in into
-- Ardour's own synthesiser. Recorders on both sides of the plug-in keep what it is given and what
-- the synthesiser receives.
--
-- Usage: ardour7-lua ardour-session.lua <mode> <LV2|VST3> <plug-in URI or name> <session folder> ...
--   arpeggio <bpm> <beats per bar>  the arpeggio plays sixteenths at the host's tempo from the bar
--                                   the region starts on, cycling through the chord
--   save                            a parameter is changed through the host, then the session saved
--   reopen                          the saved session, opened by a new process, still has the change
-- Prints "PASS ..." and exits 0, or prints "FAIL: ..." lines and exits 1.

local mode, format, pluginId, folder = arg[1], arg[2], arg[3], arg[4]
local sessionName = "arpeggio"
local rate = 48000
local synthUri = "https://community.ardour.org/node/7596"
local recorderName = "Velorin Test MIDI Recorder"
local chord = { 60, 64, 67 }
-- The default pattern climbs the held chord one row per sixteenth from its lowest note, the fourth
-- row being the lowest note an octave up.
local climb = { 60, 64, 67, 72 }
-- The changed parameter: "Transpose" (-12..12 semitones) moved to +2, normalised for the host.
local transposeName, transposeBy = "Transpose", 2
local transposeValue = (transposeBy + 12) / 24
-- The state cases play at this tempo and metre.
local stateBpm, stateBeatsPerBar = 120, 4
local clockSpeed = "10x Speed"

local failures = {}
local function fail (...) failures[#failures + 1] = string.format (...) end

local sessionOpen = false
local function finish (summary)
	if sessionOpen then close_session () end
	if #failures == 0 then
		print ("PASS: " .. summary)
		os.exit (0)
	end
	for _, f in ipairs (failures) do print ("FAIL: " .. f) end
	os.exit (1)
end

-- A broken fixture is reported as such and ends the run at once.
local function ensure (condition, ...)
	if not condition then
		fail (...)
		finish ("")
	end
end

-- The dummy backend's clock can run faster than the sample rate: a roll through the region takes a
-- fraction of its musical length, with the blocks and positions of playback.
local function speedUpTheClock ()
	local backend = AudioEngine:set_backend ("None (Dummy)", "Unit-Test", "")
	ensure (not backend:isnil (), "no dummy backend")
	ensure (backend:set_driver (clockSpeed) == 0, "the dummy backend has no driver %q", clockSpeed)
end

local function pluginType ()
	return format == "VST3" and ARDOUR.PluginType.VST3 or ARDOUR.PluginType.LV2
end

local function samplesPerBeat (bpm) return rate * 60 / bpm end

-- Ardour keeps musical time in ticks of 1/1920 beat and gives a plug-in its position rounded to a
-- tick: a note placed from that position may lie up to a tick away from the exact sample.
local function oneTick (bpm) return math.ceil (samplesPerBeat (bpm) / 1920) end

local function setTempoMap (bpm, beatsPerBar)
	local map = Temporal.TempoMap.fetch_writable ()
	map:set_tempo (Temporal.Tempo (bpm, bpm, 4), Temporal.timepos_t (0))
	map:set_meter (Temporal.Meter (beatsPerBar, 4), Temporal.timepos_t (0))
	Temporal.TempoMap.update (map)
end

-- The region's bounds in samples, checked against Ardour's own bars: bar 2 to bar 4.
local function regionBounds (bpm, beatsPerBar)
	local bar = samplesPerBeat (bpm) * beatsPerBar
	local map = Temporal.TempoMap.read ()
	for _, b in ipairs ({ { bar, "2|1|0" }, { 3 * bar, "4|1|0" } }) do
		local bbt = map:bbt_at (Temporal.timepos_t (b[1])):str ()
		ensure (bbt == b[2], "Ardour puts sample %d at %s, not at %s (tempo map not set)", b[1], bbt, b[2])
	end
	return bar, 3 * bar
end

local function findPlugin ()
	local found = 0
	for p in ARDOUR.LuaAPI.list_plugins ():iter () do
		if p.type == pluginType () and (p.unique_id == pluginId or p.name == pluginId) then found = found + 1 end
	end
	ensure (found == 1, "Ardour lists %d %s plug-ins named %s (its plug-in cache was not written?)", found, format, pluginId)
end

local function newRecorder ()
	local recorder = ARDOUR.LuaAPI.new_luaproc (Session, recorderName)
	ensure (not recorder:isnil (), "Ardour does not find the Lua processor %q", recorderName)
	return recorder
end

-- A MIDI track: the chord region, the plug-in between two recorders, then the synthesiser.
local function newTrack (start, stop, bpm)
	-- The synthesiser is added later: a track made with an instrument now and then registers its
	-- outputs twice, and Ardour aborts.
	local tracks = Session:new_midi_track (ARDOUR.ChanCount (ARDOUR.DataType ("midi"), 1),
		ARDOUR.ChanCount (ARDOUR.DataType ("audio"), 2), true, ARDOUR.PluginInfo (), nil, nil, 1, "Arp",
		ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
	ensure (tracks:size () == 1, "Ardour made no MIDI track")
	local track = tracks:front ()

	-- Ardour 7.3's Lua makes no new MIDI region: bouncing the still empty track gives an empty one.
	local empty = track:bounce_range (0, stop - start, ARDOUR.InterThreadInfo (), ARDOUR.LuaAPI.nil_proc (), false, "")
	ensure (not empty:isnil (), "the bounce made no region")
	local region = empty:to_midiregion ()
	track:playlist ():add_region (region, Temporal.timepos_t (start), 1, false, 0, 0, false)
	local model = region:midi_source (0):model ()
	local diff = model:new_note_diff_command ("chord")
	local beats = math.floor ((stop - start) / samplesPerBeat (bpm) + 0.5)
	for _, note in ipairs (chord) do
		diff:add (ARDOUR.LuaAPI.new_noteptr (1, Temporal.Beats (0, 0), Temporal.Beats (beats, 0), note, 100))
	end
	model:apply_command (Session, diff)

	-- Each insertion at the top of the chain goes before the previous one.
	local synth = ARDOUR.LuaAPI.new_plugin (Session, synthUri, ARDOUR.PluginType.LV2, "")
	ensure (not synth:isnil (), "no ACE Reasonable Synth (ardour-lv2-plugins)")
	local received, given = newRecorder (), newRecorder ()
	local arp = ARDOUR.LuaAPI.new_plugin (Session, pluginId, pluginType (), "")
	ensure (not arp:isnil (), "Ardour cannot instantiate the %s plug-in %s", format, pluginId)
	for _, p in ipairs ({ synth, received, arp, given }) do
		ensure (track:add_processor_by_index (p, 0, nil, true) == 0, "cannot add %s to the track", p:display_name ())
	end
	return track, given, arp, received
end

-- The recorders of a reopened track, in chain order: before and after the plug-in.
local function recordersOf (track)
	local recorders = {}
	local i = 0
	while true do
		local p = track:nth_processor (i)
		if p:isnil () then break end
		if p:display_name () == recorderName then recorders[#recorders + 1] = p end
		i = i + 1
	end
	ensure (#recorders == 2, "the reopened track has %d recorders, not 2", #recorders)
	return recorders[1], recorders[2]
end

-- The host control of a plug-in parameter: a control port (VST3) or an LV2 property, whose
-- control Ardour names after the property's URI.
local function parameterControl (arp, name)
	local automatable = arp:to_automatable ()
	for p in automatable:all_automatable_params ():iter () do
		local c = automatable:automation_control (p, false)
		if not c:isnil () and (c:name () == name or c:name ():sub (-#name - 1) == ":" .. name) then return c end
	end
	ensure (false, "the plug-in shows Ardour no parameter %s", name)
end

-- Plays the session from its start to a bar past the region, as a user plays it, on the dummy
-- backend's sped-up clock.
local function roll (stop)
	local function waitFor (what, condition)
		for _ = 1, 3000 do
			if condition () then return end
			ARDOUR.LuaAPI.usleep (10000)
		end
		ensure (false, "the transport does not %s", what)
	end
	local source = ARDOUR.TransportRequestSource.TRS_UI
	Session:request_locate (0, false, ARDOUR.LocateTransportDisposition.MustStop, source)
	waitFor ("go to the start", function () return Session:transport_sample () == 0 and not Session:transport_rolling () end)
	Session:request_roll (source)
	waitFor ("pass the region", function () return Session:transport_sample () >= stop end)
	Session:request_stop (false, false, source)
	waitFor ("stop", function () return not Session:transport_rolling () end)
end

-- The events a recorder kept, in session samples: Ardour runs a track ahead of the transport by
-- its playback latency, so that what it plays is heard on time.
local function eventsOf (recorder, track)
	local store = recorder:to_insert ():plugin (0):to_luaproc ():shmem ():to_int (0):array ()
	ensure (store[2] == 0, "the recorder dropped %d events", store[2])
	local latency = track:playback_latency ()
	local events = {}
	for i = 0, store[1] - 1 do
		local base = 2 + i * 4
		local status = store[base + 2]
		local on = (status & 0xF0) == 0x90 and store[base + 4] > 0
		local off = (status & 0xF0) == 0x80 or ((status & 0xF0) == 0x90 and store[base + 4] == 0)
		-- Only notes: Ardour sends controllers of its own when the transport stops.
		if on or off then
			events[#events + 1] = { at = store[base + 1] + latency, note = store[base + 3], on = on }
		end
	end
	return events
end

local function noteName (n)
	return ARDOUR.ParameterDescriptor.midi_note_name (n)
end

local function describe (events, limit)
	local parts = {}
	for i = 1, math.min (#events, limit) do
		local e = events[i]
		parts[#parts + 1] = string.format ("%d %s %s", e.at, e.on and "on" or "off", noteName (e.note))
	end
	if #events > limit then parts[#parts + 1] = string.format ("... (%d events)", #events) end
	return table.concat (parts, ", ")
end

local function noteOns (events)
	local ons = {}
	for _, e in ipairs (events) do if e.on then ons[#ons + 1] = e end end
	return ons
end

-- The plug-in must be given the chord as the region holds it.
local function checkInput (events, start, stop)
	local ons, offs = 0, 0
	for _, e in ipairs (events) do
		if e.on and e.at == start then ons = ons + 1 end
		if not e.on and e.at == stop then offs = offs + 1 end
	end
	ensure (ons == #chord and offs == #chord and #events == 2 * #chord,
		"the plug-in is not given the chord at %d..%d: %s", start, stop, describe (events, 12))
end

-- Every note-on has its note-off, and nothing sounds past the region.
local function checkNotesEnd (events, stop, tolerance)
	local sounding = {}
	for _, e in ipairs (events) do
		if e.on then
			if sounding[e.note] then fail ("%s starts again at %d while it sounds", noteName (e.note), e.at) end
			sounding[e.note] = true
		else
			sounding[e.note] = nil
			if e.at > stop + tolerance then fail ("%s ends at %d, after the region's end %d", noteName (e.note), e.at, stop) end
		end
	end
	for note in pairs (sounding) do fail ("%s is never released", noteName (note)) end
end

-- One note on every sixteenth of the region, from its first bar to its end, each on its step
-- within a tick and climbing through the chord; nothing else.
local function checkArpeggio (events, start, stop, bpm)
	local step = samplesPerBeat (bpm) / 4
	local tolerance = oneTick (bpm)
	local due = math.floor ((stop - start) / step + 0.5)
	local played, wrong = {}, {}
	local function wrongNote (e, why, ...) wrong[#wrong + 1] = string.format ("%s at %d " .. why, noteName (e.note), e.at, ...) end
	local ons = noteOns (events)
	for _, e in ipairs (ons) do
		local k = math.floor ((e.at - start) / step + 0.5)
		local at = start + k * step
		local expected = climb[k % #climb + 1]
		if math.abs (e.at - at) > tolerance then
			wrongNote (e, "off the sixteenths (%d samples from step %d)", e.at - at, k + 1)
		elseif k < 0 or k >= due then
			wrongNote (e, "outside the region's %d..%d", start, stop)
		elseif played[k] then
			wrongNote (e, "a second note on step %d", k + 1)
		elseif e.note ~= expected then
			wrongNote (e, "on step %d, where the climb plays %s", k + 1, noteName (expected))
		else
			played[k] = true
		end
	end
	local missing = {}
	for k = 0, due - 1 do
		if not played[k] then missing[#missing + 1] = string.format ("%d (%s at %d)", k + 1, noteName (climb[k % #climb + 1]), start + k * step) end
	end
	local function list (items) return table.concat (items, "; ", 1, math.min (#items, 6)) .. (#items > 6 and "; ..." or "") end
	if #missing > 0 then
		fail ("%d of the region's %d sixteenths (one every %d samples at %g BPM) not played: step %s", #missing, due, step, bpm, list (missing))
	end
	if #wrong > 0 then
		fail ("%d of %d note-ons are not the arpeggio's (a step is met within ±%d samples): %s", #wrong, #ons, tolerance, list (wrong))
	end
	checkNotesEnd (events, stop, tolerance)
end

-- Whatever the timing, every note the plug-in plays is the chord moved by the changed parameter.
local function checkTransposed (events)
	local ons = noteOns (events)
	if #ons == 0 then fail ("the plug-in plays nothing") end
	local wanted = {}
	for _, n in ipairs (climb) do wanted[n + transposeBy] = true end
	for _, e in ipairs (ons) do
		if not wanted[e.note] then
			fail ("%s at %d is not a chord note moved by %+d semitones (%s): %s", noteName (e.note), e.at, transposeBy,
				transposeName, describe (events, 12))
			return
		end
	end
end

local function base64Decode (text)
	local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
	local out, bits, count = {}, 0, 0
	for c in text:gmatch ("[%w+/]") do
		bits = (bits << 6) | (alphabet:find (c, 1, true) - 1)
		count = count + 6
		if count >= 8 then
			count = count - 8
			out[#out + 1] = string.char ((bits >> count) & 0xFF)
		end
	end
	return table.concat (out)
end

-- Ardour restores a VST3 plug-in's parameters from its own copies as well as from the plug-in's
-- state (the chunk in the session file), so the chunk is read here: the plug-in must have saved the
-- value itself. Ardour keeps nothing of an LV2 property: there the reopened plug-in's playing is
-- the plug-in's state alone.
local function checkSavedChunk ()
	local file = io.open (folder .. "/" .. sessionName .. ".ardour", "r")
	ensure (file, "no session file in %s", folder)
	local session = file:read ("a")
	file:close ()
	local chunk = session:match ("<chunk>([^<]*)</chunk>")
	ensure (chunk, "the session file holds no VST3 state of the plug-in")
	local saved = tonumber (base64Decode (chunk):match ('"' .. transposeName .. '": ([-%d.e]+)'))
	if not saved or math.abs (saved - transposeValue) > 1e-6 then
		fail ("the plug-in's saved state holds %s %s, not %g", transposeName, tostring (saved), transposeValue)
	end
end

local function playAndCheck (track, given, received, start, stop, check)
	roll (stop + (stop - start) / 2)
	checkInput (eventsOf (given, track), start, stop)
	local events = eventsOf (received, track)
	print (string.format ("%s: the synthesiser receives %d events: %s", format, #events, describe (events, 16)))
	check (events)
end

-- A new session at the tempo and metre, holding the track.
local function newSession (bpm, beatsPerBar)
	speedUpTheClock ()
	ensure (create_session (folder, sessionName, rate), "Ardour cannot create a session in %s", folder)
	sessionOpen = true
	findPlugin ()
	setTempoMap (bpm, beatsPerBar)
	local start, stop = regionBounds (bpm, beatsPerBar)
	return start, stop, newTrack (start, stop, bpm)
end

if mode == "arpeggio" then
	local bpm, beatsPerBar = tonumber (arg[5]), tonumber (arg[6])
	local start, stop, track, given, _, received = newSession (bpm, beatsPerBar)
	playAndCheck (track, given, received, start, stop, function (events) checkArpeggio (events, start, stop, bpm) end)
	finish (string.format ("%s arpeggiates at %g BPM in %d/4", format, bpm, beatsPerBar))
elseif mode == "save" then
	local start, stop, track, given, arp, received = newSession (stateBpm, stateBeatsPerBar)
	parameterControl (arp, transposeName):set_value (transposeValue, PBD.GroupControlDisposition.NoGroup)
	playAndCheck (track, given, received, start, stop, checkTransposed)
	ensure (#failures == 0, "the change of %s did not reach the plug-in", transposeName)
	ensure (Session:save_state ("", false, false, false, false, false) == 0, "the session was not saved")
	finish (string.format ("%s takes %s %+d from the host; session saved", format, transposeName, transposeBy))
elseif mode == "reopen" then
	speedUpTheClock ()
	ensure (load_session (folder, sessionName), "Ardour cannot open the session in %s", folder)
	sessionOpen = true
	if format == "VST3" then checkSavedChunk () end
	findPlugin ()
	local start, stop = regionBounds (stateBpm, stateBeatsPerBar)
	local route = Session:route_by_name ("Arp")
	ensure (not route:isnil (), "the reopened session has no track Arp")
	local track = route:to_track ()
	local given, received = recordersOf (track)
	playAndCheck (track, given, received, start, stop, checkTransposed)
	finish (string.format ("%s keeps %s %+d through save and reopen", format, transposeName, transposeBy))
else
	ensure (false, "unknown mode %s", tostring (mode))
end
