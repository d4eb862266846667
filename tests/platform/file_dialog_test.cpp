/*
 * Tests how the chosen filter of a save dialog decides the extension added to a typed name, both
 * through extensionToAdd directly and through ScriptedPlatform::saveFileDialog, which replays
 * queued answers and filter choices.
 */
#include "platform/platform.h"
#include "platform/scripted/scripted_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace tess::platform {
namespace {

FileDialogRequest exportRequest()
{
    FileDialogRequest request;
    // The filters cover an upper-case pattern, all files, two patterns in one filter, and a
    // wildcard in the extension.
    request.filters = {{"Bitmap Files (*.BMP)", "*.BMP"},
                       {"PNG image (*.png)", "*.png"},
                       {"All Files (*.*)", "*.*"},
                       {"Sheets", "*.png;*.bmp"},
                       {"Odd", "*.b?p"}};
    request.defaultExtension = "bmp";
    return request;
}

TEST(FileDialogExtension, TheChosenFiltersOneExtensionStandsInForTheDefault)
{
    const FileDialogRequest request = exportRequest();
    // Here the filter is counted from 0. Only a single "*.ext" pattern with no wildcard gives its
    // own extension, and every other choice falls back to the default.
    const std::pair<int, const char*> cases[] = {
        {0, "bmp"},              // "*.BMP", in lower case
        {1, "png"},  {2, "bmp"}, // every file: the default
        {3, "bmp"},              // two patterns
        {4, "bmp"},              // a wildcard in the extension
        {-1, "bmp"}, {5, "bmp"}, // no such filter
    };
    for (const auto& [chosen, extension] : cases) {
        EXPECT_EQ(extensionToAdd(request, chosen), extension) << chosen;
    }
    // Without a default extension no name gets one, whatever the filter.
    FileDialogRequest none = request;
    none.defaultExtension.clear();
    EXPECT_EQ(extensionToAdd(none, 1), "");
}

TEST(FileDialogExtension, TheScriptedDialogAddsTheExtensionOfTheFilterLeftChosen)
{
    ScriptedPlatform platform;
    FileDialogRequest request = exportRequest();
    struct Case {
        const char* typed;
        std::optional<int> filter; // counted from 1; nothing: the request's own
        // This becomes request.filterIndex, counted from 1 like `filter`, with 0 for none. A
        // queued filter takes its place.
        int requestIndex;
        const char* answer;
    };
    // "tile.x" keeps its own extension. "/d.v/tile" still gets one, because its only dot is in the
    // directory.
    const Case cases[] = {
        {"/d/tile", std::nullopt, 0, "/d/tile.bmp"},
        {"/d/tile", std::nullopt, 2, "/d/tile.png"},
        {"/d/tile", 2, 1, "/d/tile.png"},
        {"/d/tile", 1, 2, "/d/tile.bmp"},
        {"/d/tile.x", 2, 0, "/d/tile.x"},
        {"/d.v/tile", 2, 0, "/d.v/tile.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        request.filterIndex = c.requestIndex;
        if (c.filter) {
            // A filter is queued only for cases that have one, so each call consumes at most its
            // own entry.
            platform.fileDialogFilters.push_back(*c.filter);
        }
        platform.fileDialogAnswers.push_back(c.typed);
        EXPECT_EQ(platform.saveFileDialog(request), c.answer);
    }
    // The empty queue at the end shows that every queued filter choice was used.
    EXPECT_TRUE(platform.fileDialogFilters.empty());
}

} // namespace
} // namespace tess::platform
