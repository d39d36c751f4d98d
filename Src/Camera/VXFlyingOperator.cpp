#include "Camera/VXFlyingOperator.h"

VXFlyingOperator::VXFlyingOperator(const SceneLink& scene) : m_scene(scene) {}

VXFlyingOperator::~VXFlyingOperator() = default;
