/*
 * Holds the page's settings for a layer made from a server address. Each script property converts
 * text between std::string and the engine's Unicode string and goes straight into the embedded
 * engine record. The cache description is the exception: the setter keeps the script object and
 * points the record at its cache record, while the getter builds a new object from the record. The
 * SetXml text is stored beside the record rather than inside it.
 */
#include "Requests/VXLayer3DURLParam.h"

#include "Conversions.h"
#include "Requests/VXCacheConfigue.h"

#include <boost/make_shared.hpp>

VXLayer3DURLParam::VXLayer3DURLParam()
{
    using S = VXLayer3DURLParam;
    // Properties registered with GetSet can be read and written. SetDPI, SetImageType and SetXml
    // are write-only methods with no getter.
    registerClassMembers<S>(
        [](auto& r)
        {
            r.GetSet("LayerURL", &S::GetLayerURL, &S::SetLayerURL);
            r.GetSet("LayerType", &S::GetLayerType, &S::SetLayerType);
            r.GetSet("DataName", &S::GetDataName, &S::SetDataName);
            r.GetSet("LayerName", &S::GetLayerName, &S::SetLayerName);
            r.GetSet("CacheConfigue", &S::GetCacheConfigue, &S::SetCacheConfigue);
            r.GetSet("LayersID", &S::GetLayersID, &S::SetLayersID);
            r.Method("SetDPI", &S::SetDPI);
            r.Method("SetImageType", &S::SetImageType);
            r.Method("SetXml", &S::SetXml);
        });
}

VXLayer3DURLParam::~VXLayer3DURLParam()
{
    // Clears the record's pointer into the kept cache object. Members are destroyed in reverse
    // order, so m_cacheConfigue goes before m_parameter.
    m_parameter.m_pCacheFile = nullptr;
}

std::string VXLayer3DURLParam::GetLayerURL() const
{
    return UnicodeToStdString(m_parameter.m_strURL);
}

void VXLayer3DURLParam::SetLayerURL(const std::string& url)
{
    m_parameter.m_strURL = StdStringToUnicode(url);
}

int VXLayer3DURLParam::GetLayerType() const
{
    return m_parameter.m_nLayerType;
}

void VXLayer3DURLParam::SetLayerType(int type)
{
    m_parameter.m_nLayerType = type;
}

std::string VXLayer3DURLParam::GetDataName() const
{
    return UnicodeToStdString(m_parameter.m_strDataName);
}

void VXLayer3DURLParam::SetDataName(const std::string& name)
{
    m_parameter.m_strDataName = StdStringToUnicode(name);
}

std::string VXLayer3DURLParam::GetLayerName() const
{
    return UnicodeToStdString(m_parameter.m_strLayerName);
}

void VXLayer3DURLParam::SetLayerName(const std::string& name)
{
    m_parameter.m_strLayerName = StdStringToUnicode(name);
}

boost::shared_ptr<VXCacheConfigue> VXLayer3DURLParam::GetCacheConfigue() const
{
    if (!m_parameter.m_pCacheFile)
        return nullptr;
    // Each call builds a separate object from the record's current values instead of returning the
    // object that was set.
    auto copy = boost::make_shared<VXCacheConfigue>();
    copy->SetCacheFileRecord(*m_parameter.m_pCacheFile);
    copy->SetPrjCoordSysText(m_parameter.m_strPrjCoordSys);
    copy->SetMapScales(m_parameter.m_vecScales);
    return copy;
}

void VXLayer3DURLParam::SetCacheConfigue(const boost::shared_ptr<VXCacheConfigue>& cache)
{
    if (!cache)
        return;
    m_cacheConfigue = cache;
    // The record holds only a raw pointer, so it stays valid only while m_cacheConfigue holds this
    // object. A later set replaces both together.
    m_parameter.m_pCacheFile = &cache->GetCacheFileRecord();
    m_parameter.m_strPrjCoordSys = cache->GetPrjCoordSysText();
    m_parameter.m_vecScales = cache->GetScales();
}

std::string VXLayer3DURLParam::GetLayersID() const
{
    return UnicodeToStdString(m_parameter.m_strLayersID);
}

void VXLayer3DURLParam::SetLayersID(const std::string& id)
{
    m_parameter.m_strLayersID = StdStringToUnicode(id);
}

void VXLayer3DURLParam::SetDPI(double dpi)
{
    m_parameter.m_dDPI = dpi;
}

void VXLayer3DURLParam::SetImageType(int type)
{
    m_parameter.m_nImageType = type;
}

void VXLayer3DURLParam::SetXml(const std::string& xml)
{
    m_xml = xml;
}
