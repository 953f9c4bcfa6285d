#!/usr/bin/env python3
"""Writes the editor's layout, colour and constant files into resources/BinaryData/.

Six layout files give every element of the editor as a rectangle in the units of its parent element
("Plugin", the root, is 1000 x 1000); "Colors.json" names the colours and "Constants.json" the
numeric constants. The tables below are the one source of all three: each element row says whether
its numbers are fixed (the component that places the element is drawn around them, so they must
stay as they are) or chosen (nothing depends on them; they only have to look right). Parents are
fixed for every element, and an element's parent is only its unit system: the component that places
an element applies the fractions to its own bounds, which need not be the parent's (the `at` column
says where that component sits; tools/layout/draw.py uses it).

The generator also writes tests/gui/layout/LayoutTable.h, the same facts as a C++ table for the test
that reads the embedded files back. Output is byte-for-byte the same on every run:

    python3 tools/layout/generate.py            # (re)writes the files
    python3 tools/layout/generate.py --check    # fails when a committed file is out of date
"""

import argparse
import collections
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "BinaryData"
TABLE_HEADER = ROOT / "tests" / "gui" / "layout" / "LayoutTable.h"

Element = collections.namedtuple("Element", "name parent x y width height fixed at")

# `at` is where the placing component sits: an element name, a dict per edition ("standalone",
# "plugin") for parts that only one edition places, None for elements that nothing places, or a
# family of parts repeated inside every control of a kind ("@ArpKnob", "@PadSelector", ...).
BOTH = ("standalone", "plugin")


def fixed(name, parent, x, y, width, height, at):
    return Element(name, parent, x, y, width, height, True, at)


def chosen(name, parent, x, y, width, height, at=None):
    return Element(name, parent, x, y, width, height, False, at)


def standalone(host):
    return {"standalone": host}


def plugin(host):
    return {"plugin": host}


# In the order the editor loads them; the layout files share one element table there, so a parent
# may be defined in a later file.
LAYOUT_FILES = ["ArpParamModule.json", "BrushModule.json", "ArpHeader.json", "Main.json", "Popups.json",
                "SoundModule.json"]

LAYOUT = {
    "ArpParamModule.json": [
        # The arpeggiator panel, left half of the bottom panel.
        fixed("ArpParamModule", "Plugin", 15, 225, 470, 750, "BottomModuleHolder"),
        fixed("InputText", "Plugin", 168, 66, 240, 22, "ArpParamModule"),
        fixed("MidiPlayerChoice", "Plugin", 0, 350, 250, 300, "MidiPlayer"),
        fixed("MidiPlayerImport", "Plugin", 170, 0, 1200, 900, "MidiPlayerChoice"),
        fixed("NextFile", "Plugin", 275, 350, 25, 350, "MidiPlayer"),
        fixed("PrevFile", "Plugin", 240, 350, 25, 350, "MidiPlayer"),
        fixed("LoadMidi", "Plugin", 320, 320, 26, 350, "MidiPlayer"),
        fixed("InputBack", "Plugin", 6, 10, 988, 300, "ArpParamModule"),
        fixed("MidiPlayerBack", "Plugin", 6, 320, 988, 300, "ArpParamModule"),
        fixed("TransposeBack", "Plugin", 6, 630, 480, 355, "ArpParamModule"),
        fixed("OctRangeBack", "Plugin", 490, 630, 505, 355, "ArpParamModule"),
        fixed("ArpSectionBack", "Plugin", 0, 0, 1000, 1000, "BottomModuleHolder"),
        fixed("RetriggerWidget", "ArpParamModule", 163, 8, 300, 240, "ArpParamModule"),
        fixed("RetriggerText", "ArpParamModule", 20, 103, 200, 100, "RetriggerWidget"),
        fixed("RetriggerButton", "ArpParamModule", 55, 330, 130, 245, "RetriggerWidget"),
        fixed("QValueText", "ArpParamModule", 260, 20, 150, 80, "ArpParamModule"),
        fixed("QuantizeScreen", "ArpParamModule", 220, 325, 100, 255, "RetriggerWidget"),
        # The hold toggle, the mode caption and the momentary toggle lie far below the panel on
        # purpose: their toggles do nothing, and a developer copy can bring them into view.
        fixed("HoldToggle", "ArpParamModule", 160, 2500, 50, 145, "ArpParamModule"),
        fixed("MidiPlayer", "ArpParamModule", 25, 250, 950, 200, "ArpParamModule"),
        fixed("TransposeModule", "ArpParamModule", 20, 470, 200, 300, "ArpParamModule"),
        fixed("TransposeText", "ArpParamModule", 115, 50, 220, 65, "TransposeModule"),
        fixed("Transpose", "ArpParamModule", -15, 300, 215, 400, "TransposeModule"),
        fixed("TransposeOctave", "ArpParamModule", 260, 300, 215, 400, "TransposeModule"),
        fixed("TransposeLabel", "ArpParamModule", -16, 220, 220, 65, "TransposeModule"),
        fixed("TransposeOctLabel", "ArpParamModule", 285, 220, 170, 65, "TransposeModule"),
        fixed("OctaveRange", "ArpParamModule", 65, 470, 400, 400, "ArpParamModule"),
        fixed("OctRangeText", "ArpParamModule", 215, 15, 240, 100, "OctaveRange"),
        fixed("InputToggle", "MidiPlayer", 193, 30, 162, 22, "ArpParamModule"),
        fixed("ModeText", "MidiPlayer", 235, 2505, 182, 22, "ArpParamModule"),
        fixed("MomentaryToggle", "MidiPlayer", 230, 2530, 195, 22, "ArpParamModule"),
        fixed("MidiPlayerScreen", "MidiPlayer", 0, 22, 410, 150, "MidiPlayer"),
        fixed("MidiPlayerPlay", "MidiPlayer", 345, 55, 55, 90, "MidiPlayer"),
        fixed("FlushFile", "MidiPlayer", 0, -140, 180, 600, "MidiPlayerChoice"),
        # Units of the transpose module, placed by the octave range panel.
        fixed("MinText", "TransposeModule", 88, 55, 50, 50, "OctaveRange"),
        fixed("MinOct", "TransposeModule", 90, 90, 45, 120, "OctaveRange"),
        fixed("MaxText", "TransposeModule", 151, 55, 50, 50, "OctaveRange"),
        fixed("MaxOct", "TransposeModule", 153, 90, 45, 120, "OctaveRange"),
    ],
    "BrushModule.json": [
        # The tool bar between the pattern previews and the piano roll.
        fixed("BrushModule", "Plugin", 0, 165, 1000, 75, "Plugin"),
        fixed("BrushBack1", "Plugin", 0, 0, 1000, 1010, "BrushModule"),
        # The second back and the "A R P" backs lie outside the bar: kept for developer copies.
        fixed("BrushBack2", "Plugin", 2000, 0, 400, 1010, "BrushModule"),
        fixed("ArpTextBack", "Plugin", 399, 2000, 202, 950, "BrushModule"),
        fixed("UndoRedo", "Plugin", 825, 390, 110, 280, "BrushModule"),
        fixed("CursorBrush", "BrushModule", 625, 22, 35, 35, "BrushModule"),
        fixed("PencilBrush", "BrushModule", 695, 22, 35, 35, "BrushModule"),
        fixed("VelocityBrush", "BrushModule", 765, 22, 35, 35, "BrushModule"),
        fixed("ClearAll", "BrushModule", 915, 22, 75, 36, "BrushModule"),
        fixed("LengthModule", "BrushModule", 0, 12, 550, 100, "BrushModule"),
        fixed("DivisionButton", "BrushModule", 370, 14, 60, 25, "LengthModule"),
        fixed("PatternStepText", "BrushModule", 410, -8, 320, 22, "LengthModule"),
        fixed("ARP", "BrushModule", 420, 15, 200, 50, "BrushModule"),
        # Units of the length module, placed by the tool bar.
        fixed("BypassButton", "LengthModule", 230, 30, 22, 50, "BrushModule"),
        # A larger click area around the arpeggiator button.
        chosen("BypassButtonHitBox", "LengthModule", 222, 20, 38, 70),
        fixed("AutoQToggle", "LengthModule", 12, 15, 25, 25, "LengthModule"),
        fixed("QToggleText", "LengthModule", 12, -8, 25, 25, None),
        fixed("SnapToggle", "LengthModule", 80, 23, 25, 24, "LengthModule"),
        fixed("SnapText", "LengthModule", 75, -8, 35, 25, "LengthModule"),
        fixed("StepsText", "LengthModule", 140, -10, 50, 30, "LengthModule"),
        fixed("SplitKnob", "LengthModule", 145, 18, 40, 35, "LengthModule"),
        fixed("NumLengthPad", "LengthModule", 255, 18, 40, 35, "LengthModule"),
        fixed("DenumLengthPad", "LengthModule", 330, 18, 40, 35, "LengthModule"),
        fixed("LengthDivider", "LengthModule", 310, 22, 3, 30, "LengthModule"),
    ],
    "ArpHeader.json": [
        # The header, the tempo area inside it and the mapping popup.
        fixed("ArpHeader", "Plugin", 0, 0, 1000, 70, "Plugin"),
        fixed("VSTTempoWidget", "Plugin", 50, 5, 900, 1000, plugin("TempoWidget")),
        fixed("SyncToggle", "Plugin", 140, 500, 200, 350, plugin("VSTTempoSync")),
        fixed("SyncLabel", "Plugin", 0, 200, 500, 120, plugin("VSTTempoSync")),
        fixed("VSTTempoSync", "Plugin", 650, 120, 500, 820, plugin("TempoWidget")),
        fixed("TempoWidget", "Plugin", 650, 0, 200, 1000, "ArpHeader"),
        fixed("StandaloneTempoWidget", "Plugin", 180, 0, 1000, 1000, standalone("TempoWidget")),
        fixed("Undo", "Plugin", 0, 0, 200, 1000, "UndoRedo"),
        fixed("Redo", "Plugin", 400, 0, 200, 1000, "UndoRedo"),
        # The name inside a preset browser: the middle half, as the browser lays its name out.
        chosen("PresetName", "Plugin", 250, 250, 500, 500),
        fixed("VelorinLogo", "Plugin", 15, 145, 90, 750, "ArpHeader"),
        # A host-specific logo in the product logo's place.
        chosen("ProToolsLogo", "Plugin", 15, 145, 90, 750),
        fixed("TarnwellLogo", "Plugin", 845, 245, 150, 560, "ArpHeader"),
        # Placed by the header while attached to the editor, so in fractions of the editor.
        fixed("MappingPopup", "Plugin", -10, 150, 1020, 300, "Plugin"),
        fixed("MapHeader", "Plugin", 0, 820, 1000, 160, "MappingPopup"),
        fixed("MapPadRow", "Plugin", 25, 20, 955, 800, "MappingPopup"),
        fixed("MappingPreset", "Plugin", 250, 50, 500, 130, None),
        fixed("ClearAllMappings", "Plugin", 398, 845, 88, 115, "MappingPopup"),
        fixed("ResetAllMappings", "Plugin", 518, 845, 88, 115, "MappingPopup"),
        fixed("Preset", "ArpHeader", 250, 10, 500, 50, "ArpHeader"),
        # Only the unit system of the two arrows; nothing is placed here.
        fixed("PresetArrows", "ArpHeader", 550, 0, 150, 100, None),
        # The swing controls of another host's layout: the same places as the swing controls.
        chosen("AAXSwingText", "ArpHeader", 100, -3, 80, 80),
        chosen("AAXSwingKnob", "ArpHeader", 160, 0, 80, 80),
        chosen("AAXConnectorLine", "ArpHeader", 165, 38, 65, 2),
        chosen("AAXSwingRef", "ArpHeader", 198, 13, 100, 50),
        fixed("SwingText", "ArpHeader", 100, -3, 80, 80, "ArpHeader"),
        fixed("SwingKnob", "ArpHeader", 160, 0, 80, 80, "ArpHeader"),
        fixed("ConnectorLine", "ArpHeader", 165, 38, 65, 2, "ArpHeader"),
        fixed("SwingRef", "ArpHeader", 198, 13, 100, 50, "ArpHeader"),
        fixed("MapButton", "ArpHeader", 285, 22, 65, 35, "ArpHeader"),
        fixed("NextPreset", "PresetArrows", 100, -60, 26, 230, "Preset"),
        fixed("PrevPreset", "PresetArrows", 25, -60, 26, 230, "Preset"),
        fixed("TempoLabel", "TempoWidget", 0, 310, 60, 400,
              {"standalone": "StandaloneTempoWidget", "plugin": "VSTTempoWidget"}),
        fixed("TempoPad", "TempoWidget", 60, 310, 60, 420,
              {"standalone": "StandaloneTempoWidget", "plugin": "VSTTempoWidget"}),
        # Value bubbles: fractions of the editor, which the bubbles are attached to. The swing
        # reference gets its bubble below its pad as the knob gets its one below the knob.
        chosen("AAXSwingValue", "ArpParamModule", 82, 50, 23, 30),
        chosen("AAXSwingRefText", "ArpParamModule", 105, 50, 23, 30),
        fixed("SwingValue", "ArpParamModule", 82, 50, 23, 30, "Plugin"),
        chosen("SwingRefText", "ArpParamModule", 105, 50, 23, 30),
        # Units of the pad row; each of the eight pads applies them to itself.
        fixed("MapPadNumber", "MapPadRow", 130, 60, 750, 50, "@MapPad"),
        fixed("MapNoteLabel", "MapPadRow", 175, 160, 650, 50, "@MapPad"),
        fixed("MapPadNote", "MapPadRow", 280, 250, 450, 150, "@MapPad"),
        fixed("ClearMapPad", "MapPadRow", 180, 440, 650, 140, "@MapPad"),
        fixed("LearnButton", "MapPadRow", 180, 600, 650, 140, "@MapPad"),
    ],
    "Main.json": [
        fixed("Plugin", "", None, None, 1000, 1000, None),
        # The resize corner reaches past the editor's right and bottom edges.
        fixed("Resizer", "Plugin", 962, 962, 50, 50, "Plugin"),
        fixed("ArpEditing", "Plugin", 0, 243, 1000, 427, "Plugin"),
        # The piano roll's grid covers the whole piano roll.
        fixed("Grid", "Plugin", 0, 0, 1000, 1000, "PianoRoll"),
        fixed("PianoBack", "Plugin", 0, 0, 1000, 1000, "ArpEditing"),
        fixed("MiddleRow", "Plugin", 0, 460, 45, 80, "ArpEditing"),
        fixed("GalaxyBack", "Plugin", -300, 80, 1800, 1000, None),
        # Units of one value pad, applied by every pad to itself.
        fixed("PadSelectorBack", "Plugin", 305, 150, 400, 700, "@PadSelector"),
        fixed("PadSelectorNext", "Plugin", 700, 260, 200, 500, "@PadSelector"),
        fixed("PadSelectorPrev", "Plugin", 60, 260, 200, 500, "@PadSelector"),
        # Units of one knob.
        fixed("KnobSize", "Plugin", 225, 225, 500, 500, "@ArpKnob"),
        fixed("KnobBackSize", "Plugin", 225, 225, 500, 500, "@ArpKnob"),
        fixed("KnobHousing", "Plugin", 120, 130, 700, 700, "@ArpKnob"),
        # A caption under the knob, should a knob show one.
        chosen("KnobText", "Plugin", 0, 830, 1000, 170),
        fixed("PatternPreview", "Plugin", 17, 80, 970, 80, "Plugin"),
        # Outside the editor: the keyswitch picture is never seen.
        fixed("PatternKeyswitch", "Plugin", 2000, 100, 900, 35, "Plugin"),
        fixed("PreviewBackground", "Plugin", 0, 50, 1000, 120, "Plugin"),
        fixed("PreviewDisplay", "Plugin", 25, 36, 975, 964, "@PreviewBox"),
        fixed("BottomModuleHolder", "Plugin", 0, 670, 1000, 330, "Plugin"),
        fixed("BottomHeader", "Plugin", 0, 10, 1000, 210, "BottomModuleHolder"),
        fixed("BottomHeader2", "Plugin", 2000, 0, 510, 210, "BottomModuleHolder"),
        fixed("BottomBack", "Plugin", 0, 0, 1000, 1000, "BottomModuleHolder"),
        fixed("Settings", "Plugin", 15, 80, 28, 80, standalone("BottomModuleHolder")),
        fixed("ArpSettingsText", "Plugin", 175, 90, 150, 50, "BottomModuleHolder"),
        fixed("SynthText", "Plugin", 500, 88, 150, 50, standalone("BottomModuleHolder")),
        fixed("SoundPreset", "Plugin", 526, 40, 430, 140, standalone("BottomModuleHolder")),
        fixed("SynthSwitch", "Plugin", 858, 60, 38, 110, standalone("BottomModuleHolder")),
        fixed("MasterVolText", "Plugin", 957, 248, 35, 50, standalone("BottomModuleHolder")),
        fixed("MasterVolume", "Plugin", 961, 330, 27, 630, standalone("BottomModuleHolder")),
        # A slim level strip right of the master fader, inside the bottom panel.
        chosen("MasterMeter", "Plugin", 990, 330, 6, 630),
        # Units of one vertical fader (the master volume) and one horizontal slider.
        fixed("ArpSliderBack", "Plugin", 200, 0, 600, 1000, "@ArpSlider"),
        fixed("ArpSliderHandle", "Plugin", 120, 0, 800, 1000, "@ArpSlider"),
        fixed("ArpSliderMeter", "Plugin", 370, -10, 250, 1000, "@ArpSlider"),
        fixed("SliderBack", "Plugin", 160, 300, 450, 400, "@HorizontalSlider"),
        fixed("SliderHandle", "Plugin", 130, 180, 500, 700, "@HorizontalSlider"),
        fixed("PianoRoll", "ArpEditing", 47, 0, 953, 427, "ArpEditing"),
        fixed("ArpOverlay", "ArpEditing", 0, 0, 1000, 427, "ArpEditing"),
        fixed("StepPitch", "PianoRoll", 0, 0, 45, 427, "ArpEditing"),
        fixed("KnobHitbox", "KnobSize", 0, 0, 800, 800, "@ArpKnob"),
        fixed("MiniKnobSize", "BottomModuleHolder", 150, 50, 210, 85, "@MiniKnob"),
        fixed("MiniKnobHitbox", "MiniKnobSize", 0, 0, 210, 210, "@MiniKnob"),
        fixed("PrevSound", "OSC1", 195, -70, 120, 350, standalone("SoundPreset")),
        fixed("NextSound", "OSC1", 670, -70, 120, 350, standalone("SoundPreset")),
        # Placed by the bottom panel, in units of the arpeggiator panel: it reaches past the
        # panel's right edge.
        fixed("TuneModule", "ArpParamModule", 401, 15, 90, 150, standalone("BottomModuleHolder")),
        fixed("TuneText", "ArpParamModule", 90, 225, 150, 280, standalone("TuneModule")),
        fixed("Tune", "ArpParamModule", 205, 235, 140, 280, standalone("TuneModule")),
    ],
    "Popups.json": [
        # The notice holder takes the middle quarter of the editor itself; this element is spare.
        fixed("UpdatePrompt", "Plugin", 225, 281, 536, 350, None),
        fixed("UpdateVelorinLogo", "Plugin", 50, 250, 900, 400, "@Notice"),
        fixed("UpdateVersionText", "Plugin", 50, 200, 900, 500, "@Notice"),
        fixed("UpdateCloseText", "Plugin", 20, 40, 400, 50, "@Notice"),
        fixed("UpdateButton", "Plugin", 250, 800, 500, 100, "@Notice"),
        fixed("TarnwellLogoPopup", "Plugin", 150, 100, 700, 700, "Plugin"),
        fixed("AboutSocials", "TarnwellLogoPopup", 170, 620, 800, 300, "TarnwellLogoPopup"),
        fixed("AboutText", "TarnwellLogoPopup", 50, 210, 600, 280, "TarnwellLogoPopup"),
        fixed("AboutTarnwellLogo", "TarnwellLogoPopup", 80, 35, 500, 110, "TarnwellLogoPopup"),
        # The product picture overflows the popup on both sides and is clipped by it.
        fixed("AboutVelorinLogo", "TarnwellLogoPopup", -390, 100, 1500, 500, "TarnwellLogoPopup"),
        fixed("AboutVisitWebsite", "TarnwellLogoPopup", 40, 500, 250, 70, "TarnwellLogoPopup"),
        # The plug-in edition's web-site button: where the about popup has its own.
        chosen("MIDIAboutVisitWebsite", "TarnwellLogoPopup", 40, 500, 250, 70),
        fixed("AboutViewManual", "TarnwellLogoPopup", 400, 500, 250, 70, "TarnwellLogoPopup"),
        fixed("AboutVersion", "TarnwellLogoPopup", 20, 550, 120, 255, "TarnwellLogoPopup"),
        fixed("Facebook", "AboutSocials", 10, 0, 40, 40, "AboutSocials"),
        fixed("Instagram", "AboutSocials", 80, 0, 40, 40, "AboutSocials"),
        fixed("LinkedIn", "AboutSocials", 150, 0, 40, 40, "AboutSocials"),
        fixed("Discord", "AboutSocials", 310, -11, 50, 50, "AboutSocials"),
        fixed("Youtube", "AboutSocials", 220, 0, 60, 40, "AboutSocials"),
    ],
    "SoundModule.json": [
        # The synthesiser's panel (standalone) or the link panel (plug-in), right half of the
        # bottom panel.
        fixed("SoundModule", "Plugin", 485, 224, 470, 750, standalone("BottomModuleHolder")),
        fixed("MIDILinksModule", "Plugin", 513, 232, 470, 731, plugin("BottomModuleHolder")),
        fixed("MIDIVersionText", "Plugin", 255, 100, 500, 615, plugin("MIDILinksModule")),
        fixed("UnisonText", "Plugin", 600, 80, 150, 50, None),
        fixed("ADSRText", "Plugin", 380, 40, 150, 50, standalone("AmpFxModule")),
        fixed("BypassSynth", "Plugin", 496, 85, 22, 64, standalone("BottomModuleHolder")),
        fixed("FilterText", "Plugin", 100, 40, 150, 50, standalone("AmpFxModule")),
        fixed("DelayText", "Plugin", 720, 40, 150, 50, standalone("AmpFxModule")),
        fixed("SoundFill", "Plugin", 8, 8, 490, 540, None),
        fixed("MIDIVersionWebsiteButton", "BottomModuleHolder", 395, 260, 220, 40, plugin("MIDILinksModule")),
        fixed("MIDIVersionManualButton", "BottomModuleHolder", 630, 260, 220, 40, None),
        fixed("FilterModule", "BottomModuleHolder", 0, 0, 320, 330, standalone("AmpFxModule")),
        fixed("FilterFill", "BottomModuleHolder", 20, 4, 990, 323, standalone("FilterModule")),
        fixed("SynthModule", "BottomModuleHolder", 0, 0, 1000, 330, standalone("SoundModule")),
        fixed("AmpFxModule", "BottomModuleHolder", 5, 0, 1000, 329, standalone("SoundModule")),
        fixed("SynthOverlay", "BottomModuleHolder", 490, 76, 461, 242, standalone("BottomModuleHolder")),
        fixed("OscFill", "BottomModuleHolder", 8, 1, 992, 170, standalone("@Oscillator")),
        # The two oscillator panels overlap.
        fixed("OSC1", "BottomModuleHolder", 3, 3, 988, 192, standalone("SynthModule")),
        fixed("OSC2", "BottomModuleHolder", 3, 105, 988, 192, standalone("SynthModule")),
        fixed("UnisonSubOctModule", "BottomModuleHolder", 8, 185, 984, 140, standalone("SynthModule")),
        fixed("UnisonFill", "BottomModuleHolder", 3, 53, 480, 280, standalone("UnisonSubOctModule")),
        fixed("UnisonFill2", "BottomModuleHolder", 490, 53, 509, 280, standalone("UnisonSubOctModule")),
        fixed("ADSRModule", "BottomModuleHolder", 321, 0, 270, 330, standalone("AmpFxModule")),
        fixed("ADSRFill", "BottomModuleHolder", 24, 4, 950, 323, standalone("ADSRModule")),
        fixed("DelayModule", "BottomModuleHolder", 590, 0, 413, 330, standalone("AmpFxModule")),
        fixed("DelayFill", "BottomModuleHolder", 0, 4, 960, 323, standalone("DelayModule")),
        # Units of the filter panel; the delay's mode button and two of its value areas use them
        # too. Value areas (…Value) are the bubbles' own areas, relative to their controls.
        fixed("Cutoff", "FilterModule", -20, 25, 220, 135, standalone("FilterModule")),
        fixed("CutoffValue", "FilterModule", 153, 240, 30, 15, None),
        fixed("CutoffLabel", "FilterModule", 130, 65, 140, 50, standalone("FilterModule")),
        fixed("Resonance", "FilterModule", -20, 115, 220, 135, standalone("FilterModule")),
        fixed("ResoValue", "FilterModule", 153, 262, 30, 15, None),
        fixed("KeyTrack", "FilterModule", -20, 205, 220, 135, standalone("FilterModule")),
        fixed("KeyTrackValue", "FilterModule", 153, 285, 30, 15, None),
        fixed("DelayMixValue", "FilterModule", 245, 240, 30, 15, None),
        fixed("DelayFBValue", "FilterModule", 245, 262, 30, 15, None),
        fixed("DelaySync", "FilterModule", 195, 245, 100, 40, standalone("DelayModule")),
        fixed("ResoLabel", "SoundModule", 140, 375, 300, 50, standalone("FilterModule")),
        fixed("KeyTrackLabel", "SoundModule", 80, 580, 500, 50, standalone("FilterModule")),
        # Units of the first oscillator panel, used by both.
        fixed("OscSelection", "OSC1", 80, 43, 900, 40, standalone("@Oscillator")),
        fixed("OscScreen", "OSC1", 0, 5, 300, 150, standalone("OscSelection")),
        fixed("OscName", "OSC1", 110, 35, 220, 50, standalone("@Oscillator")),
        fixed("NextOsc", "OSC1", 390, 8, 60, 160, standalone("OscSelection")),
        fixed("PrevOsc", "OSC1", 320, 8, 60, 160, standalone("OscSelection")),
        fixed("BypassOsc", "OSC1", 20, 45, 45, 28, standalone("@Oscillator")),
        fixed("OscVolume", "OSC1", 455, 37, 500, 50, standalone("@Oscillator")),
        fixed("Osc1VolumeValue", "OSC1", 740, 140, 85, 7, None),
        fixed("Osc2VolumeValue", "OSC1", 740, 155, 85, 7, None),
        fixed("OscLabel", "OSC1", 165, -3, 110, 50, standalone("@Oscillator")),
        fixed("VolLabel", "OSC1", 590, -3, 110, 50, standalone("@Oscillator")),
        fixed("OscOctave", "OSC1", 810, 35, 160, 55, standalone("@Oscillator")),
        fixed("OctLabel", "OSC1", 845, 2, 90, 40, standalone("@Oscillator")),
        fixed("UnisonVoices", "SynthModule", 320, 183, 85, 120, standalone("UnisonSubOctModule")),
        fixed("UnisonLabel", "SynthModule", 308, 100, 120, 30, standalone("UnisonSubOctModule")),
        fixed("UnisonAmount", "SynthModule", 35, 110, 200, 285, standalone("UnisonSubOctModule")),
        fixed("UnisonAmountValue", "SynthModule", 512, 287, 85, 15, None),
        fixed("UnisonAmountLabel", "SynthModule", 65, 100, 150, 30, standalone("UnisonSubOctModule")),
        fixed("SubOscAmount", "SynthModule", 555, 100, 200, 295, standalone("UnisonSubOctModule")),
        fixed("subVolumeValue", "SynthModule", 750, 287, 85, 15, None),
        fixed("SubLabel", "SynthModule", 550, 80, 200, 70, standalone("UnisonSubOctModule")),
        fixed("SubOctSelect", "SynthModule", 815, 170, 170, 135, standalone("UnisonSubOctModule")),
        fixed("SubOctLabel", "SynthModule", 800, 80, 200, 70, standalone("UnisonSubOctModule")),
        fixed("DelayMixLabel", "DelayModule", 170, 70, 140, 30, standalone("DelayModule")),
        fixed("DelayMix", "DelayModule", 0, 25, 220, 135, standalone("DelayModule")),
        fixed("DelayFeedbackLabel", "DelayModule", 200, 160, 140, 30, standalone("DelayModule")),
        fixed("DelayFeedback", "DelayModule", 0, 115, 220, 135, standalone("DelayModule")),
        fixed("TimeWidget", "DelayModule", 0, -5, 500, 350, standalone("DelayModule")),
        fixed("DelayTime", "DelayModule", 0, 200, 185, 125, standalone("TimeWidget")),
        fixed("DelayTimeValue", "DelayModule", 100, 210, 140, 90, standalone("TimeWidget")),
        # The envelope captions carry the letters; their texts are the full words.
        fixed("A", "ADSRModule", 130, 48, 100, 30, standalone("ADSRModule")),
        fixed("Attack", "ADSRModule", -25, 15, 380, 180, standalone("ADSRModule")),
        fixed("AttackValue", "ADSRModule", 171, 234, 20, 15, None),
        fixed("D", "ADSRModule", 130, 130, 100, 30, standalone("ADSRModule")),
        fixed("Decay", "ADSRModule", -25, 90, 380, 180, standalone("ADSRModule")),
        fixed("DecayValue", "ADSRModule", 171, 255, 20, 15, None),
        fixed("S", "ADSRModule", 130, 200, 110, 30, standalone("ADSRModule")),
        fixed("Sustain", "ADSRModule", -25, 165, 380, 180, standalone("ADSRModule")),
        fixed("SustainValue", "ADSRModule", 171, 272, 20, 15, None),
        fixed("R", "ADSRModule", 130, 275, 115, 30, standalone("ADSRModule")),
        fixed("Release", "ADSRModule", -25, 240, 380, 180, standalone("ADSRModule")),
        fixed("ReleaseValue", "ADSRModule", 171, 292, 20, 15, None),
    ],
}

# (red, green, blue, alpha)
COLOURS = [
    ("ArpHeader", 30, 5, 30, 200),
    ("PreviewBack", 20, 5, 5, 255),
    ("PreviewBackground", 30, 5, 30, 180),
    ("OSCSelectorBackground", 35, 20, 40, 255),
    ("GridColor", 120, 80, 120, 255),
    ("ArpParamModule", 30, 8, 30, 120),
    ("LengthDivider", 120, 80, 120, 255),
    ("SwingRefConnector", 120, 80, 120, 0),
    ("LogoPopupBack", 30, 8, 40, 255),
    ("BrushBack", 30, 5, 30, 100),
    ("MiddleRow", 190, 50, 190, 200),
    ("PrevArrowFrame", 60, 40, 80, 255),
    ("NextArrowFrame", 60, 40, 80, 255),
    ("MidiPlayerOverlay", 0, 0, 0, 150),
    ("LoopFitOverlay", 0, 0, 0, 150),
    ("SoundBack", 30, 8, 40, 0),
    ("PianoRollFrame", 120, 80, 120, 0),
    ("PianoBack", 15, 5, 10, 210),
    ("SynthOverlay", 15, 5, 10, 200),
]

# Stroke widths and corner radii are fractions of the editor's width; every value has a fraction.
CONSTANTS = [
    ("PreviewBoxCorner", 12.3),
    ("DefaultStroke", 0.003),
    ("ThinStroke", 0.002),
    ("ThinnerStroke", 0.0013),
]

MAX_PARENT_LINKS = 3


def check_tables():
    """The invariants the editor relies on: one file per name, parents that exist, short chains."""
    assert sorted(LAYOUT) == sorted(LAYOUT_FILES)
    elements = {}
    for file_name, rows in LAYOUT.items():
        for row in rows:
            if row.name in elements:
                raise ValueError("%s is in %s and %s" % (row.name, elements[row.name][0], file_name))
            elements[row.name] = (file_name, row)
    for name, (_, row) in elements.items():
        links, parent = 0, row.parent
        while parent:
            links += 1
            if parent not in elements or links > MAX_PARENT_LINKS:
                raise ValueError("the parent chain of %s does not reach Plugin" % name)
            parent = elements[parent][1].parent
        if name != "Plugin" and links == 0:
            raise ValueError("%s has no parent" % name)
    for table in (COLOURS, CONSTANTS):
        names = [entry[0] for entry in table]
        assert len(names) == len(set(names))
    return elements


def to_json(document):
    return (json.dumps(document, indent=4, sort_keys=True, ensure_ascii=False) + "\n").encode("utf-8")


def layout_document(rows):
    document = {}
    for row in rows:
        entry = {"width": row.width, "height": row.height}
        if row.parent:
            entry["parent"] = row.parent
        if row.x is not None:
            entry["x"] = row.x
            entry["y"] = row.y
        document[row.name] = entry
    return document


def cpp_text(text):
    return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def table_header():
    lines = [
        "// Written by tools/layout/generate.py from its tables; run it after changing them, never edit",
        "// this file. The facts the shipped layout, colour and constant files must hold.",
        "#pragma once",
        "",
        "namespace LayoutTable",
        "{",
        "struct Element",
        "{",
        "    const char* file;",
        "    const char* name;",
        "    const char* parent; // empty for the root",
        "    bool exact;         // the placing component relies on these numbers",
        "    int x, y, width, height;",
        "};",
        "",
        "struct Colour",
        "{",
        "    const char* name;",
        "    int red, green, blue, alpha;",
        "};",
        "",
        "struct Constant",
        "{",
        "    const char* name;",
        "    double value;",
        "};",
        "",
        "// In the order the editor loads them.",
        "inline constexpr const char* layoutFiles[] = {",
    ]
    lines += ["    %s," % cpp_text(name) for name in LAYOUT_FILES]
    lines += ["};", "", "inline constexpr int maxParentLinks = %d;" % MAX_PARENT_LINKS, "",
              "inline constexpr Element elements[] = {"]
    for file_name in LAYOUT_FILES:
        for row in LAYOUT[file_name]:
            lines.append("    { %s, %s, %s, %s, %d, %d, %d, %d }," % (
                cpp_text(file_name), cpp_text(row.name), cpp_text(row.parent),
                "true" if row.fixed else "false", row.x or 0, row.y or 0, row.width, row.height))
    lines += ["};", "", "inline constexpr Colour colours[] = {"]
    lines += ["    { %s, %d, %d, %d, %d }," % (cpp_text(n), r, g, b, a) for n, r, g, b, a in COLOURS]
    lines += ["};", "", "inline constexpr Constant constants[] = {"]
    lines += ["    { %s, %r }," % (cpp_text(n), v) for n, v in CONSTANTS]
    lines += ["};", "} // namespace LayoutTable", ""]
    return "\n".join(lines).encode("utf-8")


def build_files():
    check_tables()
    files = {OUT / name: to_json(layout_document(LAYOUT[name])) for name in LAYOUT_FILES}
    files[OUT / "Colors.json"] = to_json({n: {"r": r, "g": g, "b": b, "a": a} for n, r, g, b, a in COLOURS})
    files[OUT / "Constants.json"] = to_json({n: {"value": v} for n, v in CONSTANTS})
    files[TABLE_HEADER] = table_header()
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args()

    files = build_files()
    if args.check:
        differing = [p for p, d in sorted(files.items()) if not p.is_file() or p.read_bytes() != d]
        for path in differing:
            print("out of date: " + str(path.relative_to(ROOT)), file=sys.stderr)
        return 1 if differing else 0

    for path, data in sorted(files.items()):
        if not path.is_file() or path.read_bytes() != data:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    print("%d files written" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
