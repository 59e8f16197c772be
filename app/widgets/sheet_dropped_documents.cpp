#include "widgets/sheet_dropped_documents.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QTextDocument>
#include <QTextEdit>

namespace app {

namespace {

const QEvent::Type kDropDocumentsEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// A dropped document waiting as the slices do: behind the paint, a turn later.
struct DropDocumentsEvent : QEvent {
    explicit DropDocumentsEvent(bool first) : QEvent(kDropDocumentsEvent), first(first) {}
    bool first;
};

}  // namespace

void DroppedDocuments::replaceDocument(QTextEdit& view)
{
    QTextDocument* old = view.document();
    if (old->isEmpty()) {
        old->setDefaultStyleSheet(QString());
        return;
    }
    auto* fresh = new QTextDocument(old->parent());
    fresh->setDocumentMargin(old->documentMargin());
    fresh->setUndoRedoEnabled(old->isUndoRedoEnabled());
    // The viewport, whose resolution the layout sizes images by, loading them as it lays them out.
    fresh->documentLayout()->setPaintDevice(old->documentLayout()->paintDevice());
    // The text browser deletes a document it made at once when given another.
    old->setParent(nullptr);
    documents_.emplace_back(old);
    view.setDocument(fresh);
    QCoreApplication::postEvent(this, new DropDocumentsEvent(true), Qt::LowEventPriority);
}

void DroppedDocuments::customEvent(QEvent* event)
{
    if (event->type() != kDropDocumentsEvent) return QObject::customEvent(event);
    if (static_cast<DropDocumentsEvent*>(event)->first)
        QCoreApplication::postEvent(this, new DropDocumentsEvent(false), Qt::LowEventPriority);
    else
        documents_.clear();
}

}  // namespace app
