#pragma once

#include "Analysis/VXAnalysis.h"

#include <KoRender/QZProfile.h>
#include <string>

class VXPoint3D;

/// The page's terrain profile between a start and an end point, and its picture as a file in
/// the exports folder or as a JPEG `data:` URL. Without a live analysis reads give 0 or null,
/// writes do nothing and the pictures fail.
class VXProfile : public VXAnalysis<QZR::QZProfile>
{
public:
    VXProfile();
    ~VXProfile() override;

    /// "StartPoint", "EndPoint": a new point on every read; null changes nothing.
    boost::shared_ptr<VXPoint3D> GetStartPoint() const;
    void SetStartPoint(const boost::shared_ptr<VXPoint3D>& point);
    boost::shared_ptr<VXPoint3D> GetEndPoint() const;
    void SetEndPoint(const boost::shared_ptr<VXPoint3D>& point);
    /// "GetLeftTopPosition", "GetRightBottomPosition": the picture's corners as the engine
    /// places them; null without an analysis.
    boost::shared_ptr<VXPoint3D> GetLeftTopPosition() const;
    boost::shared_ptr<VXPoint3D> GetRightBottomPosition() const;
    /// "OutputProfileToBitMap": writes the picture in the file type (the engine's export
    /// codes, 122 JPEG) to the file the name gives in the own folder, below the cache root's
    /// "exports/" folder, of the page the analysis's scene belongs to; false, with one log record
    /// that begins with the call and the name as the page gave it, for any other place, an
    /// analysis of no scene, an unknown type, a picture extension (".png", ".jpg", ...) of
    /// another type, no picture, a picture that would take the folder past the 100 MiB it holds
    /// at most or the whole exports folder past its 1 GiB, or a failed write.
    bool OutputProfileToBitMap(const std::string& path, int fileType);
    /// "OutputProfileToJPG": "data:image/jpg;base64," followed by the picture as Base64 JPEG
    /// text; the prefix alone when there is no picture or it cannot be written. The temporary
    /// file it writes under the cache root is always removed.
    std::string OutputProfileToJPG();

    /// "ExtendHeight": metres of room above the profile in the picture.

protected:
    void BuildStep(QZR::QZProfile& engine) override { engine.Reset(); }
    const char* NothingToCompute(const QZR::QZProfile& engine) const override;

private:
    /// Writes the picture of the file `file` in the type to `writeTo`; false, with the reason in
    /// `why` for the caller's record, when it cannot.
    bool SavePicture(const PLTX::PltxUnicodeString& file,
                     int fileType,
                     const PLTX::PltxUnicodeString& writeTo,
                     PLTX::PltxUnicodeString& why);
};
