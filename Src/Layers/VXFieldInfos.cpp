/*
 * Holds the field list that a layer refills on each read.
 */
#include "Layers/VXFieldInfos.h"

VXFieldInfos::VXFieldInfos() = default;

VXFieldInfos::~VXFieldInfos() = default;
