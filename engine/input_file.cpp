#include "engine/input_file.h"

TextInput inputFile;
