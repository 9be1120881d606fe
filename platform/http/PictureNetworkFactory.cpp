#include "PictureNetworkFactory.h"

#include <QNetworkAccessManager>

QNetworkAccessManager* PictureNetworkFactory::create(QObject* parent)
{
    auto* manager = new QNetworkAccessManager(parent);
    // The limit counts from the last byte that moved, so a large picture on a slow line still
    // arrives.
    manager->setTransferTimeout(m_stallLimitMs);
    return manager;
}
