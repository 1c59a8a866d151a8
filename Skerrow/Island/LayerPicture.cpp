#include "Skerrow/Island/LayerPicture.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTextureProvider>

namespace skerrow {
namespace {

/// Holds the image node and brings the texture up to date before each frame is drawn, marking the image
/// changed only when the texture was drawn again.
class PictureNode : public QSGNode {
public:
    explicit PictureNode(QSGImageNode* image) : m_image(image)
    {
        setFlag(UsePreprocess);
        m_image->setOwnsTexture(false);
        appendChildNode(m_image);
    }

    QSGImageNode& image() { return *m_image; }

    void preprocess() override
    {
        auto* texture = qobject_cast<QSGDynamicTexture*>(m_image->texture());
        if (texture && texture->updateTexture()) m_image->markDirty(DirtyMaterial);
    }

private:
    /// A child of this node, which deletes it with itself.
    QSGImageNode* m_image;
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
    auto* node = old ? static_cast<PictureNode*>(old) : new PictureNode(window()->createImageNode());
    QSGImageNode& image = node->image();
    if (image.texture() != texture) image.setTexture(texture);
    image.setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    image.setRect(boundingRect());
    return node;
}

}  // namespace skerrow
