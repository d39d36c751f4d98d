/*
 * Exposes the engine's terrain profile to the page. Start and end points pass in and out as fresh
 * point wrappers, and Build resets the engine profile before the base lists it in the scene.
 * SavePicture is the one way to a file: it asks the engine for the picture and saves it through an
 * export parameter set. OutputProfileToBitMap runs it inside the page's export-folder writer.
 * OutputProfileToJPG runs it on a uniquely named cache file, reads the bytes back, Base64-encodes
 * them behind a data-URL prefix and deletes the file.
 */
#include "Analysis/VXProfile.h"

#include "Disk/CachePaths.h"
#include "Disk/ExportFolder.h"
#include "Geometry/VXPoint3D.h"
#include "Scene/VXScene.h"

#include <Base64.h>
#include <Conversions.h>
#include <KoFileParser/QZExchangeParams.h>
#include <KoFileParser/QZFileParseToolkit.h>
#include <KoFileParser/QZFileType.h>
#include <KoRender/QZImageData.h>
#include <KoStream/QZFile.h>
#include <KoToolkit/QZLogFile.h>
#include <atomic>
#include <fstream>
#include <iterator>
#include <vector>

using namespace AnalysisFrame;
using E = QZR::QZProfile;

namespace
{
// The engine's export code for JPEG, which OutputProfileToJPG passes to SavePicture.
constexpr int kJpegFileType = QZR::QZFileType::PictureJPG;
constexpr char kJpegPrefix[] = "data:image/jpg;base64,";
} // namespace

VXProfile::VXProfile()
{
    using S = VXProfile;
    registerClassMembers<S>(
        [](auto& r)
        {
            // The section.
            r.GetSet("StartPoint", &S::GetStartPoint, &S::SetStartPoint);
            r.GetSet("EndPoint", &S::GetEndPoint, &S::SetEndPoint);
            // "ExtendHeight": metres of room above the profile in the picture.
            r.GetSet("ExtendHeight", &S::Read<&E::GetExtendHeight>, &S::Write<&E::SetExtendHeight>);
            r.Method("GetLeftTopPosition", &S::GetLeftTopPosition);
            r.Method("GetRightBottomPosition", &S::GetRightBottomPosition);
            // The picture.
            r.Method("OutputProfileToBitMap", &S::OutputProfileToBitMap);
            r.Method("OutputProfileToJPG", &S::OutputProfileToJPG);
            // Building.
            r.Method("Build", &S::Build);
            r.Method("Clear", &S::Clear);
        });
}

VXProfile::~VXProfile() = default;

const char* VXProfile::NothingToCompute(const QZR::QZProfile& engine) const
{
    const PLTX::PltxPoint3D start = engine.GetStartPoint3D();
    const PLTX::PltxPoint3D end = engine.GetEndPoint3D();
    // Finite coordinates are checked first, because NaN == NaN is false and points holding NaN
    // would otherwise pass the next test.
    if (!IsPlace(start) || !IsPlace(end))
        return "the profile's start or end point is no place; no profile is computed";
    // Only x and y are compared, so (1, 2, 0) and (1, 2, 50) count as one place.
    if (start.x == end.x && start.y == end.y)
        return "the profile's start and end point are one place; no profile is computed";
    return nullptr;
}

boost::shared_ptr<VXPoint3D> VXProfile::GetStartPoint() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetStartPoint3D()) : boost::shared_ptr<VXPoint3D>();
}

void VXProfile::SetStartPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    // A null point is ignored, and a gone analysis ignores any point through WriteEngine.
    if (point)
        WriteEngine([&point](E& e) { e.SetStartPoint3D(point->GetValue()); });
}

boost::shared_ptr<VXPoint3D> VXProfile::GetEndPoint() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetEndPoint3D()) : boost::shared_ptr<VXPoint3D>();
}

void VXProfile::SetEndPoint(const boost::shared_ptr<VXPoint3D>& point)
{
    if (point)
        WriteEngine([&point](E& e) { e.SetEndPoint3D(point->GetValue()); });
}

// Each call makes a new wrapper, so the page holds separate point objects across calls.
boost::shared_ptr<VXPoint3D> VXProfile::GetLeftTopPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetLeftTopPosition()) : boost::shared_ptr<VXPoint3D>();
}

boost::shared_ptr<VXPoint3D> VXProfile::GetRightBottomPosition() const
{
    const E* e = GetEngine();
    return e ? NewPoint(e->GetRightBottomPosition()) : boost::shared_ptr<VXPoint3D>();
}

bool VXProfile::SavePicture(const PLTX::PltxUnicodeString& file,
                            int fileType,
                            const PLTX::PltxUnicodeString& writeTo,
                            PLTX::PltxUnicodeString& why)
{
    E* e = GetEngine();
    if (!e)
    {
        why = "the profile is gone";
        return false;
    }
    // The export parameters are made from the file name and the type; a null result ends the save
    // with false.
    EngineHolder<QZR::QZExchangeParams> params(MakePictureExport(fileType, file, why));
    if (!params)
        return false;
    // The bytes go to `writeTo`, not to `file`: OutputProfileToBitMap passes the writer's
    // temporary path, while OutputProfileToJPG passes the same path for both.
    params->SetFilePathName(writeTo);
    const QZR::QZImageData* picture = e->OutputProfileToImageData();
    if (!picture)
    {
        why = "the profile gave no picture";
        return false;
    }
    if (QZR::QZFileParseToolkit::SaveImageData(params.Get(), picture, false, PLTX::PltxRect2D()))
        return true;
    // A failed save takes the toolkit's last failure text as its reason.
    why = QZR::QZFileParseToolkit::GetLastFailure();
    return false;
}

bool VXProfile::OutputProfileToBitMap(const std::string& path, int fileType)
{
    // A gone analysis gives false before any export work starts.
    if (!GetEngine())
        return false;
    // The picture goes to the folder of the page the analysis's scene belongs to.
    const boost::shared_ptr<VXScene>& scene = GetScene();
    // An analysis without a scene passes a default-made page origin to the writer.
    return WriteExportFile(scene ? scene->GetPageOrigin() : PageOrigin(),
                           "OutputProfileToBitMap",
                           path,
                           [&](const PLTX::PltxUnicodeString& file,
                               const PLTX::PltxUnicodeString& temporary,
                               PLTX::PltxUnicodeString& why)
                           { return SavePicture(file, fileType, temporary, why); });
}

std::string VXProfile::OutputProfileToJPG()
{
    std::string result = kJpegPrefix;
    if (!GetEngine())
        return result;
    // The counter is shared by every profile in the process and is atomic, so calls never share a
    // number; engine serial 7 and count 3 make "profile-7-3.jpg".
    static std::atomic<unsigned> counter{0};
    const std::optional<PLTX::PltxUnicodeString> file =
        BuildCachePath(PLTX::PltxUnicodeString(),
                       {PLTX::PltxUnicodeString().Format(
                           "profile-%llu-%u.jpg",
                           static_cast<unsigned long long>(GetEngine()->GetObjectSerial()),
                           counter.fetch_add(1))});
    // With no cache path, nothing is written and only the prefix is returned.
    if (!file)
        return result;
    PLTX::PltxUnicodeString why;
    if (!SavePicture(*file, kJpegFileType, *file, why))
        QZ_LOG(400, PLTX::PltxUnicodeString("OutputProfileToJPG: ") + why);
    else
    {
        // The file is read whole as bytes; a bad stream or an empty file is logged and leaves the
        // prefix alone.
        std::ifstream in(file->ToStd(), std::ios::binary);
        const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                               std::istreambuf_iterator<char>());
        if (in.bad() || bytes.empty())
            QZ_LOG(400, PLTX::PltxUnicodeString("the profile picture does not read back"));
        else
            result += Base64Encode(bytes.data(), static_cast<int>(bytes.size()));
    }
    // The file is deleted on every path once it has a name, including after a failed save.
    QZR::QZFile::Delete(*file);
    return result;
}
