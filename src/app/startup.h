#pragma once

#include "platform/message.h"
#include "platform/templates.h"

#include <string>
#include <string_view>

namespace tess {

struct Application;

namespace platform {
class Platform;
}

// The program from start to end: the process-wide values, a file named on the command line, the
// main window and the message loop. Returns the process's exit code.
int run(platform::Platform& platform, std::string_view commandLine);
// The same with an application the caller made.
int runApplication(Application& app, std::string_view commandLine);

// The command line as one text: the arguments after the program's name joined by single blanks.
std::string joinArguments(int argc, const char* const* argv);

// The path the command line names: its first 260 characters without any double quote; the rest
// (blanks included) is one path.
std::string commandLinePath(std::string_view commandLine);

// The directories, the palette with the two painting colours, the browser and the canvas place.
void initProcessValues(Application& app);

// Loads the file the command line names, asking first whether a shortcut's target or the
// shortcut itself is meant. A file that loads becomes the current file and counts as loaded.
void openCommandLineFile(Application& app, std::string_view commandLine);

// The accelerator table, or nothing after telling the user ("NULL" under "ERROR").
const platform::AcceleratorTable* loadAccelerators(platform::Platform& platform, int id);

} // namespace tess
