#include "ui/shell.h"

int main(int argc, char** argv) { runZera(argc, argv); }
