#include "Skerrow/Island/LayerPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTextureProvider>

#include <algorithm>
#include <cmath>
#include <vector>

namespace skerrow {
namespace {

/// Rows of device pixels each band of the picture covers. The software renderer paints a node once for all of
/// the places that changed over it, and Qt's raster engine hands a paint of more than about a hundred rows of
/// spans to its thread pool: across the island, the flakes of one frame do, and every frame then pays for waking
/// threads to copy a few hundred pixels. A band meets only the flakes over it.
constexpr int bandRows = 32;

/// Holds the picture's bands and brings the texture up to date before each frame is drawn, marking the bands
/// changed only when the texture was drawn again.
class PictureNode : public QSGNode {
public:
    PictureNode() { setFlag(UsePreprocess); }

    /// Shows `texture` over `rect`, in bands of `bandRows` rows of device pixels at `ratio`. The bands follow
    /// the item; each takes its share of the texture, whose size is known only once it is drawn.
    void show(QSGTexture* texture, const QRectF& rect, qreal ratio, QSGTexture::Filtering filtering,
              QQuickWindow& window)
    {
        m_texture = texture;
        const double bandHeight = bandRows / ratio;
        const int count = rect.height() > 0 ? static_cast<int>(std::ceil(rect.height() / bandHeight)) : 0;
        while (static_cast<int>(m_bands.size()) > count) {
            removeChildNode(m_bands.back());
            delete m_bands.back();
            m_bands.pop_back();
        }
        // A band is added drawn: the software renderer cannot follow an image node that had no texture.
        while (static_cast<int>(m_bands.size()) < count) {
            QSGImageNode* band = window.createImageNode();
            band->setOwnsTexture(false);
            band->setTexture(texture);
            m_bands.push_back(band);
        }
        for (int i = 0; i < count; ++i) {
            const double top = i * bandHeight;
            QSGImageNode* band = m_bands[i];
            if (band->texture() != texture) band->setTexture(texture);
            band->setFiltering(filtering);
            band->setRect(QRectF(rect.x(), rect.y() + top, rect.width(), std::min(bandHeight, rect.height() - top)));
        }
        m_rect = rect;
        m_mapped = {};
        mapBands();
        for (QSGImageNode* band : m_bands) {
            if (!band->parent()) appendChildNode(band);
        }
    }

    void preprocess() override
    {
        auto* texture = qobject_cast<QSGDynamicTexture*>(m_texture);
        if (!texture || !texture->updateTexture()) return;
        mapBands();
        for (QSGImageNode* band : m_bands) band->markDirty(DirtyMaterial);
    }

private:
    /// Gives each band its rows of the texture at the texture's size now.
    void mapBands()
    {
        const QSize size = m_texture ? m_texture->textureSize() : QSize();
        if (size == m_mapped || m_rect.height() <= 0) return;
        m_mapped = size;
        const double scale = size.height() / m_rect.height();
        for (QSGImageNode* band : m_bands) {
            const QRectF rect = band->rect();
            band->setSourceRect(QRectF(0, (rect.y() - m_rect.y()) * scale, size.width(), rect.height() * scale));
        }
    }

    QSGTexture* m_texture = nullptr;
    QRectF m_rect;
    /// The texture size the bands were given their rows for.
    QSize m_mapped;
    /// Children of this node, which deletes them with itself.
    std::vector<QSGImageNode*> m_bands;
};

}  // namespace

LayerPicture::LayerPicture(QQuickItem* parent) : QQuickItem(parent) { setFlag(ItemHasContents); }

void LayerPicture::setSource(QQuickItem* source)
{
    if (m_source == source) return;
    m_source = source;
    emit sourceChanged();
    update();
}

QSGNode* LayerPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    QSGTextureProvider* provider = m_source && m_source->isTextureProvider() ? m_source->textureProvider() : nullptr;
    if (provider != m_provider) {
        if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
        m_provider = provider;
        // The provider lives on the render thread: the update comes back to this item's thread.
        if (provider) connect(provider, &QSGTextureProvider::textureChanged, this, &QQuickItem::update);
    }
    QSGTexture* texture = provider ? provider->texture() : nullptr;
    if (!texture || width() <= 0 || height() <= 0) {
        delete old;
        return nullptr;
    }
    auto* node = old ? static_cast<PictureNode*>(old) : new PictureNode;
    node->show(texture, boundingRect(), window()->effectiveDevicePixelRatio(),
               smooth() ? QSGTexture::Linear : QSGTexture::Nearest, *window());
    return node;
}

}  // namespace skerrow
