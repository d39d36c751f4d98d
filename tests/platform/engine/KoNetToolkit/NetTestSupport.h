#pragma once

#include "MapServerFixture.h"
#include "TestSupport.h"

#include <KoBase/PltxUnicodeString.h>
#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZHttpHelper.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gavrona::nettest
{
using testsupport::closedPort;
using testsupport::readText;
using testsupport::ScopedEnv;
using testsupport::u;
using testsupport::writeText;

/// The names of the entries of a folder, sorted.
inline std::vector<std::string> fileNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// One loopback map server and one empty local folder per test; the process-wide timeouts and
/// sessions are put back afterwards.
class NetFixture : public testsupport::MapServerFixture
{
protected:
    void SetUp() override
    {
        testsupport::MapServerFixture::SetUp();
        ASSERT_TRUE(m_folder.ok());
    }

    void TearDown() override
    {
        QZR::QZHttpHelper::SetTimeouts(QZR::QZHttpHelper::kDefaultConnectTimeoutMs,
                                       QZR::QZHttpHelper::kDefaultTotalTimeoutMs);
        QZR::QZHttpHelper::SetLowSpeedLimit(QZR::QZHttpHelper::kDefaultLowSpeedLimit,
                                            QZR::QZHttpHelper::kDefaultLowSpeedTime);
        QZR::QZGeoSpatialDownloadRequest::ms_strJsessionIDs.RemoveAll();
    }

    /// The local folder of this test, empty at the start.
    const std::filesystem::path& folder() const { return m_folder.path(); }

private:
    testsupport::TemporaryFolder m_folder{"konet"};
};

} // namespace gavrona::nettest
