// A fixture of the layer check: the shared state naming the main window's
// class without including it. Saying TForm1 in a comment is no fault.
#pragma once

inline const char* kKind = "TForm1";  // nor in a string

class TForm1;
