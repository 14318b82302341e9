/*
 * Shows one path at a time as an image with its file name below. A new path gets its file icon at
 * once, while a pool thread decodes the picture using only the static functions and copied values.
 * The result returns through the main thread's event queue to pictureRead, which accepts it only
 * if both the request number and the path are still current. m_path, m_request and the widgets are
 * therefore used on the main thread alone, without a lock.
 */
#include "app/shell/ImagePreviewPopup.h"

#include "app/table/BubbleMessage.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

ImagePreviewPopup::ImagePreviewPopup(QWidget* parent)
    : AttachedPopupWindow(new QWidget, previewStyle(), parent),
      m_previewView(content()),
      m_imageView(new QLabel(m_previewView)),
      m_imageCaption(new QLabel(m_previewView))
{
    setObjectName(QStringLiteral("previewWindow"));
    m_previewView->setObjectName(QStringLiteral("previewView"));
    m_imageView->setObjectName(QStringLiteral("1"));
    m_imageView->setAlignment(Qt::AlignCenter);
    m_imageCaption->setObjectName(QStringLiteral("imageCaption"));
    m_imageCaption->setAlignment(Qt::AlignCenter);
    // File names are shown literally: a name such as "<b>a</b>.png" must not be taken for rich
    // text.
    m_imageCaption->setTextFormat(Qt::PlainText);
    m_imageCaption->setStyleSheet(QStringLiteral("QLabel { color: white; background: transparent; }"));
    auto* layout = new QVBoxLayout(m_previewView);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_imageView, 1);
    layout->addWidget(m_imageCaption);
}

PopupStyle ImagePreviewPopup::previewStyle()
{
    // The bubble's look, below the point and closer to it.
    PopupStyle s = BubbleMessage::bubbleStyle();
    s.side = 1;
    s.distance = 20;
    return s;
}

// Fits the width first, then the height. With limits 517 and 388, a 1034 x 1034 image becomes 517
// x 517, is too high, and ends at 388 x 388.
QSizeF ImagePreviewPopup::resizeImage(const QSizeF& size, double width, double maxHeight, bool onlyResizeIfWider)
{
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return size;
    double nw = width;
    if (onlyResizeIfWider && w <= width)
        nw = w;
    double nh = h * nw / w;
    if (nh > maxHeight) {
        nw = maxHeight * w / h;
        nh = maxHeight;
    }
    return QSizeF(nw, nh);
}

namespace {

// The picture's file, opened only when it is a regular file and never
// blocking: opening a FIFO or a device would wait for ever. Null otherwise.
std::unique_ptr<QFile> openPicture(const QString& path)
{
    RegularFile regular(path);
    if (!regular.isOpen())
        return nullptr;
    auto file = std::make_unique<QFile>();
    if (!file->open(regular.fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return nullptr;
    // Released only after the QFile has taken the descriptor, so on a failed open `regular` still
    // holds it.
    regular.release(); // the device closes it now
    return file;
}

} // namespace

bool ImagePreviewPopup::canShowPicture(const QString& path)
{
    const std::unique_ptr<QFile> file = openPicture(path);
    if (!file)
        return false;
    // The extension is a hint only: the content decides.
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLatin1());
    return reader.canRead();
}

QImage ImagePreviewPopup::loadPreviewImage(const QString& path)
{
    const std::unique_ptr<QFile> file = openPicture(path);
    if (!file)
        return QImage();
    // The reader borrows the file without owning it; declared later, it is also destroyed first.
    QImageReader reader(file.get(), QFileInfo(path).suffix().toLatin1());
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSizeF shown = resizeImage(QSizeF(full), previewWidth, previewMaxHeight, true);
        // A very flat image can round to nothing: 5000 x 2 fits as 517 x 0.2, so each side is
        // raised to at least 1.
        reader.setScaledSize(shown.toSize().expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull())
        return image;
    // Fitted again because size() is measured before the automatic rotation. A 4000 x 3000 photo
    // stored sideways is read at 517 x 388, comes out as 388 x 517, and is reduced here to 291 x
    // 388.
    const QSizeF shown = resizeImage(QSizeF(image.size()), previewWidth, previewMaxHeight, true);
    if (shown.toSize() != image.size())
        image = image.scaled(shown.toSize().expandedTo(QSize(1, 1)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

QString ImagePreviewPopup::caption() const
{
    return m_imageCaption->text();
}

void ImagePreviewPopup::setPreviewImage(const QString& path, const QPoint& globalPoint)
{
    if (path.isEmpty()) {
        hide();
        return;
    }
    // The same path only moves the pop-up; nothing is read again.
    if (path != m_path) {
        m_path = path;
        m_hasPicture = false;
        m_imageCaption->setText(QFileInfo(path).fileName());
        const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
        showImage(icon.pixmap(32, 32).toImage(), false);
        // The path alone can't identify a read: going from A to B and back to A leaves two reads
        // of A, and only the newer number counts.
        const quint64 request = ++m_request;
        QPointer<ImagePreviewPopup> self(this);
        // The worker only copies `self`; it is tested and used in the queued call, which targets
        // qApp because the pop-up may be deleted in the meantime.
        QThreadPool::globalInstance()->start([self, request, path] {
            const QImage image = loadPreviewImage(path);
            // Handed to the main thread, where the pop-up may be gone by then.
            QMetaObject::invokeMethod(
                qApp,
                [self, request, path, image] {
                    if (self)
                        self->pictureRead(request, path, image);
                },
                Qt::QueuedConnection);
        });
    }
    attachTo(globalPoint, bestSideForAutomaticPosition(globalPoint));
}

// A null image leaves the icon in place and hasPicture() false, but pictureShown is still emitted,
// so the signal means that the read has ended.
void ImagePreviewPopup::pictureRead(quint64 request, const QString& path, const QImage& image)
{
    // Only the latest request counts: the mouse may have moved on meanwhile.
    if (request != m_request || path != m_path)
        return;
    if (!image.isNull()) {
        showImage(image, true);
        // The view has just changed size, so a visible pop-up is placed again. Hiding doesn't
        // cancel a read, so a hidden one is left alone.
        if (isVisible())
            attachTo(attachedPoint(), bestSideForAutomaticPosition(attachedPoint()));
    }
    emit pictureShown(path);
}

void ImagePreviewPopup::showImage(const QImage& image, bool isPicture)
{
    if (image.isNull())
        return; // no picture and no icon: the view keeps what it shows
    m_hasPicture = isPicture;
    m_shownSize = image.size();
    m_imageView->setPixmap(QPixmap::fromImage(image));
    // Measured from the current caption, so the caption text has to be set before showImage is
    // called.
    const int captionHeight = m_imageCaption->sizeHint().height() + 12;
    m_previewView->resize(std::max(minimumWidth, image.width() + 8),
                          std::max(minimumHeight, image.height() + captionHeight));
}
