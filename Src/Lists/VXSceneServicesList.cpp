#include "VXSceneServicesList.h"

VXSceneServicesList::VXSceneServicesList() : FB::JSAPIAuto("<JSAPI-Auto Javascript Object>") {}

VXSceneServicesList::~VXSceneServicesList() = default;
