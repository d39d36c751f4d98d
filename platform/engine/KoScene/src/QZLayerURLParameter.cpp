/*
 * Gives the URL layer parameter record its default member values.
 */
#include <KoScene/QZLayerURLParameter.h>

namespace QZR
{
QZLayerURLParameter::QZLayerURLParameter() = default;

} // namespace QZR
