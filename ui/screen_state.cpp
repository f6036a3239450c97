#include "ui/screen_state.h"

SettingsScreenState screenState;
