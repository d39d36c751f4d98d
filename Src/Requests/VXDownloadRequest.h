#pragma once

#include <KoMapServiceStub/QZMapDownloadRequest.h>
#include <firebreath/JSAPIAuto.h>
#include <string>

/// The page's answer to a tile request of a custom map-service layer: the tile's address,
/// scale, row and column, which the page gives to the layer's "SetDownloadRequest".
class VXDownloadRequest : public FB::JSAPIAuto
{
public:
    VXDownloadRequest();
    ~VXDownloadRequest() override;

    /// "TileURL": the address the tile is fetched from.
    std::string GetTileURL() const;
    void SetTileURL(const std::string& url);
    /// The tile's scale (0 to 1); 0 before one was accepted.
    double GetTileScale() const;
    /// Takes a scale from 1e-20 up to, not including, 1 whose denominator (1 / scale + 0.5,
    /// truncated) fits a 32-bit integer, and stores both; any other value (NaN among them) is
    /// logged ("dScale ERROR") and changes nothing.
    void SetTileScale(double scale);
    /// "TileRow": the tile's row in its level.
    int GetTileRow() const;
    void SetTileRow(int row);
    /// "TileCol": the tile's column in its level.
    int GetTileCol() const;
    void SetTileCol(int column);

    /// The engine record, for the layer that takes a copy of it.
    const QZR::QZMapDownloadRequest& GetRequest() const { return m_request; }

private:
    QZR::QZMapDownloadRequest m_request;
};
