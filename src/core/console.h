#pragma once

namespace tess {

// While it lives, what the program prints in UTF-8 shows as such in the console it runs in. A
// Windows console shows the bytes in its own code page (an OEM one, such as 850) unless told
// otherwise, which garbles every name beyond ASCII; the code page is the console's, shared with
// the shell, so it is put back when the program ends. Elsewhere the terminal takes the bytes as
// they are, and this does nothing.
class Utf8Console {
  public:
    Utf8Console();
    ~Utf8Console();
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

#ifdef _WIN32
  private:
    unsigned previous_ = 0; // the code page to put back; 0: nothing was changed
#endif
};

} // namespace tess
