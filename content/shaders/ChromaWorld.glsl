// The Fam's video quad in the bar keys her green background out exactly as the GUI's video does.
#include "ChromaKey"
