/*
 * Checks when the note image cache renders and when it reuses an image. Drawer passes the cache a
 * callback that counts its runs, so the tests tell a hit from a miss by the count and check the
 * picture by one pixel.
 */
#include "editor/pianoroll/NoteImageCache.h"

#include <gtest/gtest.h>

namespace
{
using Kesh::GUI::Plugins::VelorinArp::NoteImageCache;

struct Drawer
{
    // Draws a look into a fresh image and counts the renderings it took.
    juce::Colour draw(const NoteImageCache::Look& look)
    {
        // A new transparent target for each call, so the pixel read below can come from this draw
        // alone.
        juce::Image target(juce::Image::ARGB, 20, 20, true);
        juce::Graphics g(target);
        cache.draw(g, look,
                   [&](juce::Graphics& imageGraphics)
                   {
                       // Runs on a miss; a hit leaves the count as it was.
                       ++renders;
                       imageGraphics.fillAll(juce::Colour(look.fill));
                   });
        return target.getPixelAt(5, 5);
    }

    NoteImageCache cache;
    int renders = 0;
};

NoteImageCache::Look look(juce::uint32 fill)
{
    return { 10, 10, fill, 0xffffffff, 2.0f, 1.0f };
}

TEST(NoteImageCache, BoxesThatLookAlikeShareOneRendering)
{
    Drawer drawer;
    EXPECT_EQ(drawer.draw(look(0xff102030)), juce::Colour(0xff102030));
    EXPECT_EQ(drawer.draw(look(0xff102030)), juce::Colour(0xff102030));
    EXPECT_EQ(drawer.renders, 1);

    // Height, corner radius and fill are varied one at a time; each costs a rendering, which makes
    // 1 + 3 = 4.
    auto taller = look(0xff102030);
    taller.height = 11;
    drawer.draw(taller);
    auto otherCorner = look(0xff102030);
    otherCorner.cornerRadius = 3.0f;
    drawer.draw(otherCorner);
    EXPECT_EQ(drawer.draw(look(0xff405060)), juce::Colour(0xff405060));
    EXPECT_EQ(drawer.renders, 4);
}

TEST(NoteImageCache, TheLeastRecentlyUsedLookGoesWhenTheCacheIsFull)
{
    Drawer drawer;
    for (juce::uint32 i = 0; i < NoteImageCache::capacity; ++i)
        drawer.draw(look(0xff000000 | i));
    // Using the first look again makes the second one the oldest.
    drawer.draw(look(0xff000000));
    // One look more than fits, so one must go. The two checks below find the first look still
    // cached and the second rendered anew.
    drawer.draw(look(0xffabcdef));
    EXPECT_EQ(drawer.renders, (int) NoteImageCache::capacity + 1);

    drawer.draw(look(0xff000000));
    EXPECT_EQ(drawer.renders, (int) NoteImageCache::capacity + 1);
    drawer.draw(look(0xff000001));
    EXPECT_EQ(drawer.renders, (int) NoteImageCache::capacity + 2);
}

TEST(NoteImageCache, AnEmptyLookDrawsNothing)
{
    Drawer drawer;
    auto empty = look(0xff102030);
    empty.width = 0;
    // The pixel stays transparent and the callback never runs.
    EXPECT_EQ(drawer.draw(empty), juce::Colour(0x00000000));
    EXPECT_EQ(drawer.renders, 0);
}
} // namespace
