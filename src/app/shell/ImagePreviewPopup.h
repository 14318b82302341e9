#pragma once
// The image preview beside the file table: the picture (or the icon) of the
// item under the mouse with its name as caption, in an attached pop-up.
// Pictures are read on a worker thread, only from regular files, at the size
// they are shown, so a huge or slow file never holds up the window.
#include "app/shell/AttachedPopupWindow.h"

#include <QImage>
#include <QSizeF>
#include <QString>

class QLabel;

class ImagePreviewPopup : public AttachedPopupWindow {
    Q_OBJECT
public:
    static constexpr int previewWidth = 517;
    static constexpr int previewMaxHeight = 388;
    static constexpr int minimumWidth = 150;
    static constexpr int minimumHeight = 100;

    explicit ImagePreviewPopup(QWidget* parent = nullptr);

    // The image preview style: below, 20 from the point, white on translucent black.
    static PopupStyle previewStyle();

    // The size an image of `size` is shown at: width `width` (or its own when
    // only shrinking and it is narrower), then at most `maxHeight` high, in
    // proportion. A zero width or height is left as it is.
    static QSizeF resizeImage(const QSizeF& size, double width, double maxHeight, bool onlyResizeIfWider);

    // Whether the file is a regular file whose content the image reader can
    // read (its format is supported and its data looks like it). Safe on any thread.
    static bool canShowPicture(const QString& path);

    // The picture of a file at its preview size; a null image when the path is
    // no regular file or cannot be read as an image. Safe on any thread.
    static QImage loadPreviewImage(const QString& path);

    // Shows the item of `path` at `globalPoint` (the side that fits best);
    // the file's icon stands in until its picture has been read.
    void setPreviewImage(const QString& path, const QPoint& globalPoint);
    QString previewPath() const { return m_path; }
    QString caption() const;
    // The size the shown image takes (0 x 0 before any).
    QSize shownImageSize() const { return m_shownSize; }
    // Whether a picture read for the current path has arrived.
    bool hasPicture() const { return m_hasPicture; }

signals:
    void pictureShown(const QString& path);

private:
    void showImage(const QImage& image, bool isPicture);
    void pictureRead(quint64 request, const QString& path, const QImage& image);

    QWidget* m_previewView;
    QLabel* m_imageView;
    QLabel* m_imageCaption;
    QString m_path;
    QSize m_shownSize;
    bool m_hasPicture = false;
    quint64 m_request = 0;
};
