#!/usr/bin/env python3
"""Draws every picture the editor names into resources/BinaryData (embedded as "BinaryData").

    python3 tools/images/generate.py            write the pictures and the catalogue
    python3 tools/images/generate.py --check    compare instead; exit 1 when anything differs

The table below is the one list of the pictures: its name, what it shows, the size it is drawn at
and the drawing. SVGs are written as text with the picture's size as their viewBox; PNGs have
exactly that many pixels. The size is the picture's on-screen size in a 1000 x 1000 editor: the
rectangle of the layout element it is stretched into, reached through the components that place
it (the element named in "what"); where one picture serves elements of different shapes, the
size follows the most visible one and the drawing tolerates the others' stretch.

The catalogue (tests/gui/images/Catalogue.json) hands the test the same list, the button sets whose
pictures must differ, the cursors' hot spot and the knob handles.

Output is reproducible byte for byte: fixed random seeds, no timestamps, no PNG metadata. It needs
python3-pil and python3-fonttools (tools/setup.sh installs both).
"""

import argparse
import json
import sys
from functools import partial
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import bitmaps  # noqa: E402
import vector  # noqa: E402
from raster import png_bytes  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "resources" / "BinaryData"
CATALOGUE = ROOT / "tests" / "gui" / "images" / "Catalogue.json"


class Picture:
    def __init__(self, name, what, size, draw):
        self.name = name
        self.what = what
        self.size = size
        self.draw = draw

    def render(self):
        result = self.draw(self.size)
        return result.bytes() if self.name.endswith(".svg") else png_bytes(result)


def states(what, size, draw, names):
    """One picture per state of a button: names maps a file name to the state it shows."""
    return [Picture(name, "%s, %s" % (what, label), size, partial(draw, state=state))
            for name, (state, label) in names.items()]


ON, OFF = ("on", "on"), ("off", "off")
ON_HOVER, OFF_HOVER = ("onHover", "on under the mouse"), ("offHover", "off under the mouse")
PRESSED_ON, PRESSED_OFF = ("pressedOn", "pressed"), ("pressedOff", "pressed")


def labelled(text, cap=0.34, width=0.8):
    return lambda size, state: vector.labelled_button(size, state, text, cap, width)


def icon(draw):
    return lambda size, state: vector.icon_button(size, state, draw)


PICTURES = [
    # Backgrounds ------------------------------------------------------------------------------
    Picture("GalaxyBack3.png", "editor background, the whole window", (1000, 1000), bitmaps.editor_back),
    Picture("GalaxyBack2.png", "sky under the piano roll (element PianoRoll of ArpEditing)", (953, 427),
            bitmaps.piano_roll_back),
    Picture("PreviewBack.png", "band behind the pattern previews (PreviewBackground; also ArpTextBack and "
            "BottomHeader2, both outside their panels)", (1000, 120), bitmaps.preview_back),
    Picture("HeaderBackStroke.png", "translucent bar with an accent rule: the header, the tool bar (BrushBack1, "
            "BrushBack2), the lower panel's title row (BottomHeader) and the mapping popup's footer (MapHeader, "
            "1020 wide)", (1020, 76), bitmaps.header_back),
    Picture("ToolbarShine.png", "sheen over the tool bar (BrushBack1, BrushBack2, ArpTextBack)", (1000, 76),
            bitmaps.toolbar_shine),
    Picture("ArpParamModuleBack.png", "ground of the lower panel, filling BottomModuleHolder", (1000, 330),
            bitmaps.bottom_base),
    Picture("ModuleBack.png", "section panels of the lower panel (ArpSectionBack, the whole holder)", (1000, 330),
            bitmaps.section_panels),
    Picture("BottomBack2.png", "rule and stars over the lower panel (BottomBack, the whole holder)", (1000, 330),
            bitmaps.bottom_frame),
    Picture("Shine.png", "sheen over the arpeggiator section (ArpSectionBack, drawn over its controls)",
            (1000, 330), bitmaps.section_shine),
    Picture("MapBack.png", "ground of the mapping popup (MappingPopup, 1020 x 300)", (1020, 300), bitmaps.map_back),
    Picture("MapPadBack.png", "card of one mapping pad (an eighth of MapPadRow)", (120, 236), bitmaps.map_pad_back),
    Picture("MIDISynthBack.png", "ground of the plug-in's link panel (MIDILinksModule)", (470, 242),
            bitmaps.link_panel_back),
    Picture("MIDISynthText.png", "text of the plug-in's link panel (MIDIVersionText)", (235, 149),
            bitmaps.link_panel_text),
    Picture("ModuleHeaderBack.svg", "back of a panel section (InputBack 464 x 74, OscFill 461 x 74, UnisonFill "
            "222 x 89, FilterFill 149 x 242 ...)", (300, 100), vector.section_back),
    Picture("PatternKeyswitch.svg", "keyswitch strip (PatternKeyswitch, outside the window)", (900, 35),
            vector.keyswitch_strip),
    # Screens and pads --------------------------------------------------------------------------
    Picture("SynthNumPad.png", "number pad behind values (TempoPad 60 x 29, MapPadNote 56 x 44, "
            "PadSelectorBack 37 x 37, NumLengthPad 40 x 35, Tune 57 x 25)", (60, 45), bitmaps.number_pad),
    Picture("OSCSelectorScreen.png", "wavetable and quantise screen (OscScreen 128 x 23, QuantizeScreen 64 x 27)",
            (129, 27), bitmaps.oscillator_screen),
    Picture("MidiPlayerScreen.png", "screen of the MIDI-file player (MidiPlayerScreen)", (410, 50),
            bitmaps.player_screen),
    Picture("ArpToolTipBack.svg", "value bubble (SwingValue 49 x 40, AttackValue 74 x 46, CutoffValue 94 x 46, "
            "the default 60 x 60)", (80, 44), vector.tooltip_back),
    # Logos and about ---------------------------------------------------------------------------
    Picture("VelorinLogo.png", "product logo in the header (VelorinLogo)", (90, 53), bitmaps.product_logo),
    Picture("OpacityVelorin.png", "faint product picture of the about popup (AboutVelorinLogo 1500 x 500) and the "
            "update notice (UpdateVelorinLogo 450 x 200)", (1500, 540), bitmaps.product_watermark),
    Picture("TarnwellLogo.svg", "maker logo of the about popup (AboutTarnwellLogo)", (500, 110), vector.maker_logo),
    Picture("TarnwellLogoOff.png", "maker logo button in the header (TarnwellLogo)", (150, 40),
            partial(bitmaps.maker_logo, hover=False)),
    Picture("TarnwellLogoHoverOff.png", "maker logo button in the header, under the mouse", (150, 40),
            partial(bitmaps.maker_logo, hover=True)),
    Picture("AboutText.svg", "about text (AboutText)", (600, 280), vector.about_text),
    Picture("Facebook.svg", "about popup icon: people (Facebook)", (40, 40), vector.people_icon),
    Picture("Instagram.svg", "about popup icon: a photo (Instagram)", (40, 40), vector.photo_icon),
    Picture("LinkedIn.svg", "about popup icon: a briefcase (LinkedIn)", (40, 40), vector.briefcase_icon),
    Picture("Youtube.svg", "about popup icon: a video camera (Youtube)", (60, 40), vector.video_icon),
    Picture("discord.svg", "about popup icon: chat bubbles (Discord)", (50, 50), vector.chat_icon),
    Picture("WebsiteButtonOff.png", "link panel button 'visit website' (MIDIVersionWebsiteButton)", (104, 30),
            partial(bitmaps.text_button, text="VISIT WEBSITE", hover=False)),
    Picture("WebsiteButtonHoverOff.png", "link panel button 'visit website', under the mouse", (104, 30),
            partial(bitmaps.text_button, text="VISIT WEBSITE", hover=True)),
    Picture("ManualButtonOff.png", "link panel button 'view manual' (MIDIVersionManualButton, not built)",
            (104, 30), partial(bitmaps.text_button, text="VIEW MANUAL", hover=False)),
    Picture("ManualButtonHoverOff.png", "link panel button 'view manual', under the mouse", (104, 30),
            partial(bitmaps.text_button, text="VIEW MANUAL", hover=True)),
    # Knobs and sliders -------------------------------------------------------------------------
    Picture("KnobHousing.svg", "bezel and range track of the big knob (KnobHousing, 56 to 74 square)", (100, 100),
            vector.knob_housing),
    Picture("ArpKnobBack2.svg", "disc of the big knob (KnobBackSize, 40 to 53 square)", (100, 100), vector.knob_disc),
    Picture("ArpKnobHandle.svg", "pointer of the big knob, upright at mid-range (KnobSize)", (100, 100),
            vector.knob_handle),
    Picture("KnobBackShadow.png", "shadow under the big knob (KnobShadow, which the layout leaves out)", (80, 80),
            bitmaps.knob_shadow),
    Picture("MiniKnobBack.svg", "disc and track of the small knob (MiniKnobSize, 38 x 35)", (108, 100),
            vector.mini_knob_back),
    Picture("MiniKnobHandle.svg", "pointer and lamp of the small knob, upright at mid-range (centred square)",
            (100, 100), vector.mini_knob_handle),
    Picture("ArpSliderBack.svg", "slot of the master fader (ArpSliderBack)", (16, 208), vector.fader_track),
    Picture("ArpSliderHandle.svg", "cap of the master fader (a tenth of ArpSliderHandle)", (22, 21),
            vector.fader_cap),
    Picture("HorizSliderBack.svg", "track of the level slider (SliderBack)", (106, 15), vector.slider_track),
    Picture("HorizSliderHandle.svg", "cap of the level slider (a tenth of SliderHandle)", (12, 26), vector.slider_cap),
    Picture("Resizer.svg", "resize grip (Resizer, reaching past the window's corner)", (50, 50), vector.resizer),
    # Cursors -----------------------------------------------------------------------------------
    Picture("PencilBrush.png", "pencil brush cursor, hot spot (5, 5)", (32, 32), bitmaps.pencil_cursor),
    Picture("VelocityBrush.png", "velocity brush cursor, hot spot (5, 5)", (32, 32), bitmaps.velocity_cursor),
]

PICTURES += states("map button (MapButton)", (65, 35), labelled("MAP", 0.36), {
    "MapButtonOn.svg": ON, "MapButtonOff.svg": OFF, "MapButtonHoverOff.svg": OFF_HOVER})
PICTURES += states("clear-all button (ClearAll 75 x 36, ClearMapPad 81 x 41)", (75, 36),
                   labelled("CLEAR"), {
    "ClearAllOn.svg": ON, "ClearAllOff.svg": OFF, "ClearAllHoverOff.svg": OFF_HOVER, "ClearAllPressedOn.svg": PRESSED_ON})
PICTURES += states("clear-mappings button (ClearAllMappings)", (90, 35), labelled("CLEAR ALL", 0.3), {
    "MapClearAllOn.svg": PRESSED_ON, "MapClearAllOff.svg": OFF, "MapClearAllHoverOff.svg": OFF_HOVER})
PICTURES += states("reset-mappings button (ResetAllMappings)", (90, 35), labelled("RESET ALL", 0.3), {
    "ResetAllOn.svg": ON, "ResetAllOff.svg": OFF, "ResetAllHoverOff.svg": OFF_HOVER, "ResetAllPressedOn.svg": PRESSED_ON})
PICTURES += states("learn button of a mapping pad (LearnButton)", (81, 41),
                   lambda size, state: vector.lamp_button(size, state, "LEARN"), {
    "LearnOn.svg": ON, "LearnOff.svg": OFF, "LearnHoverOn.svg": ON_HOVER, "LearnHoverOff.svg": OFF_HOVER})
PICTURES += states("arpeggiator on/off (BypassButton)", (40, 38), icon(vector.power_icon), {
    "BypassButtonOn.svg": ON, "BypassButtonOff.svg": OFF, "BypassButtonHoverOn.svg": ON_HOVER,
    "BypassButtonHoverOff.svg": OFF_HOVER})
PICTURES += states("step or pattern length (DivisionButton)", (33, 33), icon(vector.division_icon), {
    "DivisionOn.svg": ON, "DivisionOff.svg": OFF, "DivisionOnHover.svg": ON_HOVER, "DivisionOffHover.svg": OFF_HOVER})
PICTURES += states("quantise button (AutoQToggle)", (25, 25), labelled("Q", 0.56), {
    "QuantizeOff.svg": OFF, "QuantizeHover.svg": OFF_HOVER, "QuantizePressed.svg": PRESSED_OFF})
PICTURES += states("cursor brush (CursorBrush)", (35, 35), icon(vector.cursor_icon), {
    "CursorOn.svg": ON, "CursorOff.svg": OFF, "CursorHover.svg": OFF_HOVER})
PICTURES += states("pencil brush (PencilBrush)", (35, 35), icon(vector.pencil_icon), {
    "PencilOn.svg": ON, "PencilOff.svg": OFF, "PencilHover.svg": OFF_HOVER})
PICTURES += states("velocity brush (VelocityBrush)", (35, 35), icon(vector.velocity_icon), {
    "VelocityBrushOn.svg": ON, "VelocityBrushOff.svg": OFF, "VelocityBrushHover.svg": OFF_HOVER})
PICTURES += states("undo (Undo)", (22, 21), icon(vector.undo_icon), {
    "ArpUndoOn.svg": ON, "ArpUndoOff.svg": OFF, "ArpUndoPressed.svg": PRESSED_ON})
PICTURES += states("redo (Redo)", (22, 21), icon(vector.redo_icon), {
    "ArpRedoOn.svg": ON, "ArpRedoOff.svg": OFF, "ArpRedoPressed.svg": PRESSED_ON})
PICTURES += states("load a MIDI file (LoadMidi)", (25, 23), icon(vector.folder_icon), {
    "FolderButtonOn.svg": PRESSED_ON, "FolderButtonOff.svg": OFF, "FolderButtonHover.svg": OFF_HOVER})
PICTURES += states("audio settings (Settings)", (28, 26), icon(vector.gear_icon), {
    "SettingsButtonOn.svg": ON, "SettingsButtonOff.svg": OFF, "SettingsButtonHover.svg": OFF_HOVER})
PICTURES += states("MIDI-file player play (MidiPlayerPlay)", (55, 30), icon(vector.play_icon), {
    "PlayOn.svg": ON, "PlayOff.svg": OFF, "PlayHoverOn.svg": ON_HOVER, "PlayHover.svg": OFF_HOVER})
PICTURES += states("delay time mode (DelaySync)", (61, 30), labelled("FREE", 0.36, 0.78), {
    "DelayTimeModeFree.svg": ("on", "free"), "DelayTimeModeHoverFree.svg": ("onHover", "free under the mouse")})
PICTURES += states("delay time mode (DelaySync)", (61, 30), labelled("SYNC", 0.36, 0.78), {
    "DelayTimeModeSync.svg": ("off", "sync"), "DelayTimeModeHoverSync.svg": ("offHover", "sync under the mouse")})
PICTURES += states("wide text button, caption drawn by the widget (AboutVisitWebsite, "
                   "UpdateButton 250 x 50)", (250, 70), vector.rectangle_button, {
    "RectangleButtonOff.svg": OFF, "RectangleButtonHover.svg": OFF_HOVER, "RectangleButtonPressed.svg": PRESSED_OFF})
PICTURES += states("on/off square (SyncToggle, SnapToggle, BypassSynth, BypassOsc, UnisonVoices)",
                   (30, 30), vector.led_toggle, {
    "ToggleOn.svg": ON, "ToggleOff.svg": OFF, "ToggleHoverOn.svg": ON_HOVER, "ToggleHover.svg": OFF_HOVER})
PICTURES += states("retrigger switch (RetriggerButton)", (83, 26), vector.pill_switch, {
    "RetriggerOn.svg": ON, "RetriggerOff.svg": OFF, "RetriggerOnHover.svg": ON_HOVER,
    "RetriggerOffHover.svg": OFF_HOVER})
PICTURES += states("momentary toggle (MomentaryToggle, outside the panel)", (97, 27),
                   lambda size, state: vector.lamp_button(size, state, "MOMENTARY"), {
    "MomentaryOn.svg": ON, "MomentaryOff.svg": OFF, "MomentaryHoverOn.svg": ON_HOVER,
    "MomentaryHoverOff.svg": OFF_HOVER})
# The input toggle is "on" while the MIDI-file player is the source: its on pictures light MIDI.
PICTURES += states("chord source KEYS or MIDI (InputToggle)", (80, 27),
                   lambda size, state: vector.input_switch(size, state[0], state[1]), {
    "InputOff.svg": (("off", False), "the player is the source"),
    "InputOffHover.svg": (("offHover", False), "the player is the source, under the mouse"),
    "InputOn.svg": (("off", True), "the keyboard is the source"),
    "InputOnHover.svg": (("offHover", True), "the keyboard is the source, under the mouse")})
# The page switch shows "Off" and "OnHover" on the oscillator page, "On" and "OffHover" on the other.
PICTURES += states("synthesiser page switch (SynthSwitch)", (38, 36),
                   lambda size, state: vector.icon_button(size, state[0], vector.pages_icon(state[1])), {
    "SynthSwitchOff.svg": (("off", True), "oscillator page"),
    "SynthSwitchOnHover.svg": (("offHover", True), "oscillator page, under the mouse"),
    "SynthSwitchOn.svg": (("off", False), "amp and effects page"),
    "SynthSwitchOffHover.svg": (("offHover", False), "amp and effects page, under the mouse")})
PICTURES += states("next arrow (NextPreset 87 x 115, NextSound 52 x 84, PadSelectorNext 18 x 26, "
                   "NextFile, NextOsc)", (87, 115), lambda size, state: vector.arrow(size, state, True), {
    "ArpNextArrowOff.svg": ("off", "idle"), "ArpNextArrowHover.svg": ("hover", "under the mouse"),
    "ArpNextArrowPressed.svg": ("pressed", "pressed")})
PICTURES += states("previous arrow (PrevPreset, PrevSound, PadSelectorPrev, PrevFile, PrevOsc)", (87, 115),
                   lambda size, state: vector.arrow(size, state, False), {
    "ArpPrevArrowOff.svg": ("off", "idle"), "ArpPrevArrowHover.svg": ("hover", "under the mouse"),
    "ArpPrevArrowPressed.svg": ("pressed", "pressed")})
PICTURES += states("cross of the delete button (the middle 0.3 of FlushFile)", (14, 18),
                   lambda size, state: vector.delete_icon(size, state), {
    "DeleteButtonOff.svg": (False, "idle"), "DeleteButtonHover.svg": (True, "under the mouse or pressed")})


def six(*names):
    """An image set in the order on, off, on-hover, off-hover, on-pressed, off-pressed."""
    return list(names)


def x2(name):
    return [name, name]


# The image sets of the buttons (on, off, on-hover, off-hover, on-pressed, off-pressed; empty entries
# fall back to others); every distinct picture of a set must look different.
BUTTON_SETS = {
    "PencilBrush": six("PencilOn.svg", "PencilOff.svg", "PencilOn.svg", "PencilHover.svg", "", ""),
    "CursorBrush": six("CursorOn.svg", "CursorOff.svg", "CursorOn.svg", "CursorHover.svg", "", ""),
    "VelocityBrush": six("VelocityBrushOn.svg", "VelocityBrushOff.svg", "VelocityBrushOn.svg",
                         "VelocityBrushHover.svg", "", ""),
    "BypassButton": six("BypassButtonOn.svg", "BypassButtonOff.svg", "BypassButtonHoverOn.svg",
                        "BypassButtonHoverOff.svg", "BypassButtonOff.svg", "BypassButtonOn.svg"),
    "ClearAll": six("ClearAllOn.svg", "ClearAllOff.svg", *x2("ClearAllHoverOff.svg"), *x2("ClearAllPressedOn.svg")),
    "UndoButton": six("ArpUndoOn.svg", "ArpUndoOff.svg", "", "", *x2("ArpUndoPressed.svg")),
    "RedoButton": six("ArpRedoOn.svg", "ArpRedoOff.svg", "", "", *x2("ArpRedoPressed.svg")),
    "DivisionButton": six("DivisionOn.svg", "DivisionOff.svg", "DivisionOnHover.svg", "DivisionOffHover.svg",
                          "DivisionOn.svg", "DivisionOff.svg"),
    "QuantizeButton": six(*x2("QuantizeOff.svg"), *x2("QuantizeHover.svg"), *x2("QuantizePressed.svg")),
    "RetriggerButton": six("RetriggerOn.svg", "RetriggerOff.svg", "RetriggerOnHover.svg", "RetriggerOffHover.svg",
                           "", ""),
    "InputToggle": six("InputOff.svg", "InputOn.svg", "InputOffHover.svg", "InputOnHover.svg", "", ""),
    "MomentaryToggle": six("MomentaryOn.svg", "MomentaryOff.svg", "MomentaryHoverOn.svg", "MomentaryHoverOff.svg",
                           "", ""),
    "PlayButton": six("PlayOn.svg", "PlayOff.svg", "PlayHoverOn.svg", "PlayHover.svg", "PlayOn.svg", "PlayOff.svg"),
    "LoadButton": six("FolderButtonOn.svg", "FolderButtonOff.svg", "FolderButtonOn.svg", "FolderButtonHover.svg",
                      "FolderButtonOff.svg", "FolderButtonOn.svg"),
    "DeleteButton": six(*x2("DeleteButtonOff.svg"), *x2("DeleteButtonHover.svg"), *x2("DeleteButtonHover.svg")),
    "SettingsButton": six("SettingsButtonOn.svg", "SettingsButtonOff.svg", *x2("SettingsButtonHover.svg"),
                          *x2("SettingsButtonOff.svg")),
    "SynthSwitch": six("SynthSwitchOff.svg", "SynthSwitchOn.svg", "SynthSwitchOnHover.svg", "SynthSwitchOffHover.svg",
                       "SynthSwitchOffHover.svg", "SynthSwitchOnHover.svg"),
    "Toggle": six("ToggleOn.svg", "ToggleOff.svg", "ToggleHoverOn.svg", "ToggleHover.svg", "ToggleOff.svg",
                  "ToggleOn.svg"),
    "WebsiteButton": six(*x2("WebsiteButtonOff.png"), *x2("WebsiteButtonHoverOff.png"), *x2("WebsiteButtonOff.png")),
    "TimeSyncButton": six("DelayTimeModeFree.svg", "DelayTimeModeSync.svg", "DelayTimeModeHoverFree.svg",
                          "DelayTimeModeHoverSync.svg", "DelayTimeModeFree.svg", "DelayTimeModeSync.svg"),
    "MapButton": six("MapButtonOn.svg", "MapButtonOff.svg", *x2("MapButtonHoverOff.svg"), *x2("MapButtonOn.svg")),
    "TarnwellLogoButton": six(*x2("TarnwellLogoOff.png"), *x2("TarnwellLogoHoverOff.png"), "", ""),
    "LearnButton": six("LearnOn.svg", "LearnOff.svg", "LearnHoverOn.svg", "LearnHoverOff.svg", "LearnOff.svg",
                       "LearnOn.svg"),
    "ClearMappingsButton": six(*x2("MapClearAllOff.svg"), *x2("MapClearAllHoverOff.svg"), *x2("MapClearAllOn.svg")),
    "ResetAllButton": six("ResetAllOn.svg", "ResetAllOff.svg", *x2("ResetAllHoverOff.svg"),
                          *x2("ResetAllPressedOn.svg")),
    "RectangleButton": six(*x2("RectangleButtonOff.svg"), *x2("RectangleButtonHover.svg"),
                           *x2("RectangleButtonPressed.svg")),
    "NextArrowGeneric": six(*x2("ArpNextArrowOff.svg"), *x2("ArpNextArrowHover.svg"), *x2("ArpNextArrowPressed.svg")),
    "PreviousArrowGeneric": six(*x2("ArpPrevArrowOff.svg"), *x2("ArpPrevArrowHover.svg"),
                                *x2("ArpPrevArrowPressed.svg")),
}

CURSORS = ["PencilBrush.png", "VelocityBrush.png"]
KNOB_HANDLES = ["ArpKnobHandle.svg", "MiniKnobHandle.svg"]


def catalogue():
    pictures = [{"name": p.name, "width": p.size[0], "height": p.size[1]} for p in PICTURES]
    sets = [{"owner": owner, "images": images} for owner, images in BUTTON_SETS.items()]
    document = {
        "pictures": pictures,
        "buttonSets": sets,
        "cursors": {"hotSpot": list(bitmaps.HOT_SPOT), "names": CURSORS},
        "knobHandles": KNOB_HANDLES,
    }
    return (json.dumps(document, indent=2) + "\n").encode("utf-8")


def outputs():
    names = [p.name for p in PICTURES]
    duplicates = sorted({n for n in names if names.count(n) > 1})
    if duplicates:
        raise SystemExit("pictures drawn twice: %s" % ", ".join(duplicates))
    for owner, images in BUTTON_SETS.items():
        missing = [n for n in images if n and n not in names]
        if missing:
            raise SystemExit("%s names pictures the table lacks: %s" % (owner, ", ".join(missing)))
    files = {OUT / p.name: p.render() for p in PICTURES}
    files[CATALOGUE] = catalogue()
    return files


def stale_pictures(files):
    """Pictures in the resource folder that the table no longer draws."""
    present = {p for p in OUT.iterdir() if p.suffix.lower() in (".png", ".svg")}
    return sorted(present - set(files))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed files instead of writing")
    args = parser.parse_args()

    files = outputs()
    if args.check:
        different = [path for path, data in files.items() if not path.exists() or path.read_bytes() != data]
        extra = stale_pictures(files)
        for path in different:
            print("stale: %s" % path.relative_to(ROOT))
        for path in extra:
            print("not drawn by the generator: %s" % path.relative_to(ROOT))
        if different or extra:
            print("run python3 tools/images/generate.py and commit the result")
            return 1
        print("%d pictures and the catalogue are current" % len(PICTURES))
        return 0

    CATALOGUE.parent.mkdir(parents=True, exist_ok=True)
    for path, data in files.items():
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
    for path in stale_pictures(files):
        path.unlink()
    total = sum(len(data) for path, data in files.items() if path.parent == OUT)
    print("%d pictures, %.2f MB" % (len(PICTURES), total / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
