// The step arrows and the choice pads: what happens past either end of each kind of parameter, one
// undo step per click, and which part of a pad takes a click.
#include "editor/controls/Selectors.h"
#include "framework/parameters/IntLike.h"
#include "tests/editor/support/PanelHost.h"

#include <memory>

namespace Kesh::Testing
{
namespace
{
using namespace GUI::Plugins::VelorinArp;
using Gui::leftButton;
using Gui::mouseAt;

// Stands for a click on an arrow by clicking the toggle inside it, which is the part that takes
// the mouse. The call names its namespace because the click declared here hides the other one.
void click(StepArrow& arrow)
{
    Testing::click(arrow.toggle);
}

struct ArrowFixture : ::testing::Test
{
    // The state comes first because the host is built with a reference to it.
    Gui::NoState state;
    PanelHost<Gui::NoState> host { state };
};

// Runs the same two clicks, next and then previous, on three kinds of parameter that each start at
// their upper end, and afterwards a step back from the lower end.
TEST_F(ArrowFixture, PastTheEndsHostChoicesAndReferencedIntegersWrapWhileHostIntegersStay)
{
    juce::AudioParameterChoice choice(juce::ParameterID { "Quantize", 1 }, "Quantize",
                                      juce::StringArray { "4/4", "2/4", "1/4" }, 2);
    juce::AudioParameterInt hostInt(juce::ParameterID { "Octave", 1 }, "Octave", -3, 3, 3);
    int plain = 6;

    struct Case
    {
        const char* name;
        Parameters::Connector connector;
        int nextFromStart; // the index after "next" from where the case starts
        int previousBack;  // the index after "previous" from there
    };
    // From the top the choice goes 2, 0, 2 and the referenced integer 6, 0, 6. The host integer
    // stays at 3 and then goes to 2; its index is the value itself and not the distance from -3.
    Case cases[] {
        { "host choice at its last index", Parameters::Connector(choice), 0, 2 },
        { "referenced int at its top", Parameters::Connector(std::make_shared<Parameters::IntRef<int>>(plain, juce::Range<float>(0, 6))), 0, 6 },
        { "host integer at its top", Parameters::Connector(static_cast<juce::AudioProcessorParameter&>(hostInt)), 3, 2 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The host's steps add up over the cases, so each case looks only at what was added after
        // this count.
        const auto before = host.steps().size();
        NextArrowGeneric next(c.connector);
        PreviousArrowGeneric previous(c.connector);
        host.show(next);
        host.show(previous);

        click(next);
        EXPECT_EQ(c.connector.getIndex(), c.nextFromStart);
        click(previous);
        EXPECT_EQ(c.connector.getIndex(), c.previousBack);

        const auto steps = host.steps();
        // Checked with ASSERT because the next lines index two entries past the old end.
        ASSERT_EQ(steps.size(), before + 2) << "one step per click, also without a change";
        EXPECT_EQ(steps[before], "Next");
        EXPECT_EQ(steps[before + 1], "Prev");
    }

    // Before the first index: the choice wraps to its last, the host integer stays.
    choice = 0;
    hostInt = -3;
    // New connectors on the same parameters, which now stand at their lowest values.
    Parameters::Connector choiceConnector(choice);
    Parameters::Connector intConnector(static_cast<juce::AudioProcessorParameter&>(hostInt));
    PreviousArrowGeneric choiceBack(choiceConnector);
    PreviousArrowGeneric intBack(intConnector);
    host.show(choiceBack);
    host.show(intBack);
    click(choiceBack);
    click(intBack);
    EXPECT_EQ(choice.getIndex(), 2);
    EXPECT_EQ(hostInt.get(), -3);
}

TEST_F(ArrowFixture, PadSelectorOpensItsMenuOnThePadAndStepsOnItsArrows)
{
    // The connector works on this variable by reference, so it must outlive the pad.
    int value = 2;
    Parameters::Connector connector(std::make_shared<Parameters::IntRef<int>>(value, juce::Range<float>(0, 5)));
    PadSelector pad({ connector, "Label" });
    host.show(pad);
    pad.setBounds(0, 0, 200, 100);
    waitTicks();

    EXPECT_EQ(pad.value.getText(), "2");
    EXPECT_EQ(pad.menu.getBounds(), pad.pad.getBounds()) << "the menu covers the pad picture";
    const auto padCentre = pad.pad.getBounds().getCentre();
    // The pad sits at the host's origin, so positions inside the pad can be used as positions in
    // the host.
    EXPECT_EQ(host.getComponentAt(padCentre), &pad.menu);

    const auto nextCentre = pad.next.getBounds().getCentre();
    EXPECT_EQ(host.getComponentAt(nextCentre), &pad.next.toggle);
    // The value goes from 2 to 3 at once, and the menu stays closed: an arrow click must not also
    // count as a click on the pad.
    click(pad.next);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(pad.menu.isMenuOpen());
    waitTicks();
    EXPECT_EQ(pad.value.getText(), "3") << "the value follows by polling";

    EXPECT_EQ(host.getComponentAt(pad.previous.getBounds().getCentre()), &pad.previous.toggle);
}
} // namespace
} // namespace Kesh::Testing
