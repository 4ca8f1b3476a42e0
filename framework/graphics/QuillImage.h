#pragma once

#include "framework/graphics/AnimInfo.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <memory>
#include <string>

class KGraphic;
class KImage;

namespace Quill {

// The framework's image: one picture file (with an optional alpha companion)
// cut into a grid of cels, with an animation record, drawn through one engine
// graphic. Loading keeps the encoded file so that the loading thread can
// decode it and the main thread upload it at the first draw; pixels are made
// from the kept file only when somebody asks for them.
//
// An image has no lock: one thread uses it at a time, and an image that the
// loading thread is still working on is not drawn until that work is done.
class QuillImage {
public:
    // An empty image with a graphic of the renderer in use.
    QuillImage();
    // An empty image drawn through the given graphic, which it owns. With a
    // null graphic the image still keeps pixels but never draws.
    explicit QuillImage(KGraphic* graphic);
    virtual ~QuillImage();
    QuillImage(const QuillImage&) = delete;
    QuillImage& operator=(const QuillImage&) = delete;

    // Frees the pixels and takes the new size; the next draw uploads nothing
    // until pixels are set again.
    virtual void SetSize(int width, int height);
    // Pixels of the image's size, all zero.
    virtual void ClearBits();
    virtual int GetWidth() const { return m_width; }
    virtual int GetHeight() const { return m_height; }
    virtual int GetRows() const { return m_rows; }
    virtual int GetCols() const { return m_cols; }
    virtual int GetNumFrames() const { return m_numFrames; }
    // Main thread only: uploads changed pixels, or the picture decoded on the
    // loading thread, before handing out the graphic (which may hold no
    // picture when nothing could be uploaded, and is null without a renderer).
    virtual KGraphic* GetGraphic();
    // Loads a picture file, trying the known extensions after the bare name,
    // and decodes it without touching the renderer, so this may run on the
    // loading thread. With findAlpha the alpha companion is looked for too.
    virtual bool LoadImage(const std::string& path, bool findAlpha = false);
    virtual bool LoadImage(const std::wstring& path, bool findAlpha = false);
    // Main thread only, as GetGraphic: the first row from which every row
    // down to the bottom is wholly opaque as drawn (the height when the
    // last row is not); -1 when not known.
    virtual int GetOpaqueRowsFrom();
    // Integer division by the grid; 0 for a grid without rows or columns.
    virtual int GetCelWidth() const;
    virtual int GetCelHeight() const;
    // Cels are numbered along the rows; the index wraps at the frame count.
    virtual Rect GetCelRect(int cel) const;
    // A column or row beyond the grid wraps; an empty rectangle when the grid
    // has no rows or columns.
    virtual Rect GetCelRect(int column, int row) const;
    virtual int GetAnimCel(int time) const { return m_animInfo.GetCel(time); }
    // A single column animates down a vertical strip, anything wider along a
    // horizontal one.
    virtual Rect GetAnimCelRect(int time) const;
    // The pixels (made from the kept or re-read file when there are none yet),
    // or null. Pixels asked for stay after the next upload.
    virtual uint32_t* GetBits();
    // Copies the pixels in (unless they are the image's own) and drops the
    // kept files: from now on the pixels are the picture.
    virtual void SetBits(const uint32_t* pixels, int width, int height);
    virtual void SetPurgeBits(bool purge) { m_purgeBits = purge; }
    // Marks the pixels as edited, so the next draw uploads them.
    virtual void BitsChanged() { m_bitsChanged = true; }
    // 0 clamp, 1 repeat, 2 mirrored repeat; other values change nothing.
    virtual void SetWrapMode(int mode);
    virtual int GetWrapMode() const { return m_wrapMode; }
    virtual bool GetNoSmoothing() const { return m_noSmoothing; }
    virtual void SetNoSmoothing(bool noSmoothing) { m_noSmoothing = noSmoothing; }
    virtual void SetRows(int rows) { m_rows = rows; }
    virtual void SetCols(int cols) { m_cols = cols; }
    virtual void SetNumFrames(int frames) { m_numFrames = frames; }
    virtual void SetAnimInfo(const AnimInfo& info) { m_animInfo = info; }
    virtual AnimInfo GetAnimInfo() const { return m_animInfo; }
    // Builds the graphic's picture from the kept files. Modes as the
    // graphic's: 0 decode and upload, 1 decode only, 2 upload what 1 decoded.
    virtual bool RecreateGraphic(int mode);
    virtual bool UploadBits();
    // Looks for "_name" and then "name_" beside the picture, with each known
    // extension, and keeps the first that loads as the alpha file.
    virtual bool LoadImageWithAlpha(const std::string& path);
    virtual bool LoadImageWithAlpha(const std::wstring& path);
    // Frees the pixels and both kept files.
    virtual void FreeBits();

    // The picture file as loaded (with the extension that was found) and
    // its alpha companion; empty when none.
    const std::wstring& GetPath() const { return m_path; }
    const std::wstring& GetAlphaPath() const { return m_alphaPath; }

protected:
    void SetPath(const std::wstring& path) { m_path = path; }

private:
    // An encoded file kept in memory.
    struct KeptFile {
        std::unique_ptr<unsigned char[]> data;
        long size = 0;
        bool Empty() const { return !data || size <= 0; }
        void Reset() {
            data.reset();
            size = 0;
        }
        bool Load(const std::string& name);
    };

    // Decodes a kept file, reading it again first when it was freed. A
    // decoded file is freed: the pixels replace it.
    static bool DecodeKept(const std::wstring& path, KeptFile& kept, KImage& out);
    // Finds the first of the names, with each extension in turn, that loads.
    static bool LoadFirstWithExtension(const std::string& base, KeptFile& kept, std::string& found);
    uint32_t* MakeBits();

    std::wstring m_path;
    std::wstring m_alphaPath;
    int m_width = 0;
    int m_height = 0;
    int m_rows = 1;
    int m_cols = 1;
    int m_numFrames = 1;
    AnimInfo m_animInfo;
    bool m_prepared = false; // the graphic holds a decoded picture not yet uploaded
    bool m_uploaded = false; // the graphic holds the current picture as a texture
    KeptFile m_file;
    KeptFile m_alphaFile;
    bool m_noSmoothing = false;
    // At least width x height values whenever set.
    std::unique_ptr<uint32_t[]> m_bits;
    bool m_bitsChanged = false;
    bool m_purgeBits = true;
    std::unique_ptr<KGraphic> m_graphic;
    int m_wrapMode = 0;
};

} // namespace Quill
