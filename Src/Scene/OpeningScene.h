#pragma once

/// The page's scene object as an opening uses it: closed once the new document is there and
/// drawn anew at the end.
class OpeningScene
{
public:
    virtual void Close() = 0;
    virtual void Refresh() = 0;

protected:
    ~OpeningScene() = default;
};
