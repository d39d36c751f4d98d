#include "NetTestSupport.h"

#include <KoNetToolkit/QZGeoSpatialDownloadRequest.h>
#include <KoNetToolkit/QZWebDownloadCurl.h>
#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using QZR::QZGeoSpatialDownloadRequest;
using QZR::QZWebDownloadCurl;
using namespace std::chrono_literals;
using namespace gavrona::nettest;

namespace
{
class QZWebDownloadCurlTest : public NetFixture
{
};

// Several transfers run at once: every slow request reaches the server before any is answered,
// and a cancel ends the batch at once with every request unsuccessful and no file left.
TEST_F(QZWebDownloadCurlTest, RunsTransfersTogetherAndStopsOnCancel)
{
    ASSERT_TRUE(writeFixture("slow", "s"));
    gavrona::MapServerRule slow;
    slow.path = "/slow";
    slow.delay = 5000ms;
    ASSERT_TRUE(mapServer().setRule(slow));

    QZWebDownloadCurl downloader;
    EXPECT_FALSE(downloader.SetMaxTransfers(0));
    ASSERT_TRUE(downloader.SetMaxTransfers(3));
    std::vector<QZGeoSpatialDownloadRequest> requests;
    for (int i = 0; i < 5; ++i)
        requests.emplace_back(u(url("/slow")), u((folder() / std::to_string(i)).string()));
    std::vector<QZGeoSpatialDownloadRequest*> pointers;
    for (auto& r : requests)
        pointers.push_back(&r);

    std::atomic<bool> cancel{false};
    std::thread batch([&] { downloader.DownloadAll(pointers, &cancel); });
    const bool together = mapServer().waitForRequests("/slow", 3, 3000ms);
    const auto start = std::chrono::steady_clock::now();
    cancel = true;
    downloader.Wake();
    batch.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);

    EXPECT_TRUE(together);
    EXPECT_EQ(3u, mapServer().requestCount("/slow"));
    for (const auto& r : requests)
        EXPECT_FALSE(r.GetSuccess());
    EXPECT_TRUE(fileNames(folder()).empty());
}

TEST_F(QZWebDownloadCurlTest, ForegroundDownloadEndsSoonAfterCancel)
{
    ASSERT_TRUE(writeFixture("slow", "s"));
    gavrona::MapServerRule slow;
    slow.path = "/slow";
    slow.delay = 5000ms;
    ASSERT_TRUE(mapServer().setRule(slow));

    QZWebDownloadCurl downloader;
    QZGeoSpatialDownloadRequest request(u(url("/slow")), u((folder() / "slow").string()));
    std::atomic<bool> cancel{false};
    std::thread download([&] { downloader.Download(request, &cancel); });
    ASSERT_TRUE(mapServer().waitForRequests("/slow", 1, 3000ms));
    const auto start = std::chrono::steady_clock::now();
    cancel = true;
    download.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2000ms);
    EXPECT_FALSE(request.GetSuccess());
    EXPECT_TRUE(fileNames(folder()).empty());
}

} // namespace

namespace
{
// A request that keeps its answer gets it in memory and writes no file, its local file only
// naming it; a failed one keeps nothing, and a later download of the same request starts empty.
TEST_F(QZWebDownloadCurlTest, KeptAnswersStayInMemory)
{
    ASSERT_TRUE(writeFixture("config", "<GavronaCache/>"));
    QZWebDownloadCurl downloader;
    QZGeoSpatialDownloadRequest kept(u(url("/config")), u((folder() / "config.gcv").string()));
    kept.SetKeepBody(true);
    QZGeoSpatialDownloadRequest missing(u(url("/missing")), u((folder() / "m.gcv").string()));
    missing.SetKeepBody(true);
    downloader.DownloadAll({&kept, &missing}, nullptr);

    EXPECT_TRUE(kept.GetSuccess());
    EXPECT_EQ("<GavronaCache/>", kept.GetBody());
    EXPECT_FALSE(missing.GetSuccess());
    EXPECT_EQ("", missing.GetBody());
    EXPECT_TRUE(fileNames(folder()).empty());

    gavrona::MapServerRule gone;
    gone.path = "/config";
    gone.status = 404;
    ASSERT_TRUE(mapServer().setRule(gone));
    EXPECT_FALSE(downloader.Download(kept, nullptr));
    EXPECT_EQ("", kept.GetBody());
}

// A failed request carries why it failed, for the queue's owner to report; the downloader logs
// none of it. A later success clears the reason.
TEST_F(QZWebDownloadCurlTest, AFailedRequestCarriesItsReasonAndNothingIsLogged)
{
    ASSERT_TRUE(writeFixture("config", "<GavronaCache/>"));
    QZWebDownloadCurl downloader;
    QZGeoSpatialDownloadRequest missing(u(url("/missing")), u((folder() / "m.gcv").string()));
    QZGeoSpatialDownloadRequest unnamed(u(url("/config")), u(""));
    QZGeoSpatialDownloadRequest found(u(url("/config")), u((folder() / "c.gcv").string()));
    found.SetFailure(u("left from before"));
    QZR::QZLogFile::GetInstance()->ClearRecords();
    downloader.DownloadAll({&missing, &unnamed, &found}, nullptr);

    EXPECT_FALSE(missing.GetSuccess());
    EXPECT_EQ(404, missing.GetStatusCode());
    EXPECT_EQ("HTTP status 404", missing.GetFailure().ToStd());
    EXPECT_FALSE(unnamed.GetSuccess());
    EXPECT_EQ("no local file named", unnamed.GetFailure().ToStd());
    EXPECT_TRUE(found.GetSuccess());
    EXPECT_EQ("", found.GetFailure().ToStd());
    EXPECT_TRUE(QZR::QZLogFile::GetInstance()->GetRecords().empty());
}
} // namespace
