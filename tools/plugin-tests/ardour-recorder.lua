ardour {
	["type"]    = "dsp",
	name        = "Velorin Test MIDI Recorder",
	category    = "Utility",
	license     = "MIT",
	author      = "Velorin-Arp tests",
	description = [[Passes MIDI through unchanged and keeps every event with its transport sample, for
the session script to read back (Ardour's own MIDI monitor keeps only its last few events).]]
}

-- Shared memory, read by the session script through the processor's shmem:
-- [1] events kept, [2] events dropped for want of room, then per event its transport sample,
-- status, first and second data byte.
local capacity = 4096
local fields = 4

function dsp_ioconfig ()
	return { { midi_in = 1, midi_out = 1, audio_in = 0, audio_out = 0 }, }
end

function dsp_init (rate)
	self:shmem ():allocate (2 + capacity * fields)
	self:shmem ():clear ()
end

function dsp_run (_, _, n_samples)
	local store = self:shmem ():to_int (0):array ()
	local kept = store[1]
	-- The transport sample of this cycle's first sample; event times count from 1.
	local cycle = Session:transport_sample () - 1
	local n = 1
	for _, event in ipairs (midiin) do
		midiout[n] = { time = event.time, data = event.data }
		n = n + 1
		if kept < capacity then
			local base = 2 + kept * fields
			store[base + 1] = cycle + event.time
			store[base + 2] = event.data[1]
			store[base + 3] = event.data[2] or 0
			store[base + 4] = event.data[3] or 0
			kept = kept + 1
		else
			store[2] = store[2] + 1
		end
	end
	store[1] = kept
end
