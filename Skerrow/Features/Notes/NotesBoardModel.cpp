/*
 * Edits a board in memory and writes it back after a pause. The setters and to-do calls change the
 * board and end in `edited`, which tells the views and, if the load allowed saving, schedules
 * `write` with a copy of the board; `saveNow` cancels that timer and writes the current board.
 * `loadIfNeeded` has to come first: until it succeeds, edits change the display but are not saved.
 */
#include "Skerrow/Features/Notes/NotesBoardModel.h"

#include "Skerrow/Platform/QtText.h"
#include "SkerrowKit/Support/AtomicFile.h"
#include "SkerrowKit/Support/Localization.h"

#include <QPointer>
#include <QVariantMap>

namespace skerrow {
namespace {

const char* const saveFailed = "Não deu para salvar as notas";

}  // namespace

NotesBoardModel::NotesBoardModel(Context context, QObject* parent) : QObject(parent), m_context(std::move(context)) {}

QString NotesBoardModel::mode() const { return m_board.mode == NotesMode::todos ? "todos" : "note"; }

void NotesBoardModel::setMode(const QString& mode)
{
    const NotesMode wanted = mode == "todos" ? NotesMode::todos : NotesMode::note;
    // Setting the present mode again must not count as an edit, or it would restart the save delay
    // for nothing.
    if (wanted == m_board.mode) return;
    m_board.mode = wanted;
    edited();
}

void NotesBoardModel::setNote(const QString& note)
{
    const std::string text = note.toStdString();
    if (text == m_board.note) return;
    m_board.setNote(text);
    edited();
}

QVariantList NotesBoardModel::todos() const
{
    QVariantList out;
    for (const TodoItem& item : m_board.todos)
        out.push_back(QVariantMap{{"id", qtext(item.id)}, {"text", qtext(item.text)}, {"done", item.done}});
    return out;
}

QString NotesBoardModel::openCountLabel() const { return qtext(L("%ld tarefas abertas", openCount())); }

void NotesBoardModel::loadIfNeeded()
{
    if (m_loaded) return;
    m_loaded = true;
    NotesLoad load = m_context.store.load();
    m_board = std::move(load.board);
    switch (load.kind) {
    case NotesLoad::Kind::loaded:
        m_canSave = true;
        if (load.recovered) setNotice(L("Recuperado da cópia de segurança"));
        else if (load.corruptKeptAt) setNotice(L("Arquivo com problema guardado ao lado"));
        break;
    case NotesLoad::Kind::corruptInPlace: setNotice(L("Notas com problema; edições não serão salvas")); break;
    case NotesLoad::Kind::unreadable: setNotice(L("Não deu para ler as notas")); break;
    }
    // `canSave` shares this signal, and `setNotice` stays silent when a plain load leaves the
    // notice empty, so it is emitted here in any case.
    emit noticeChanged();
    emit changed();
}

bool NotesBoardModel::addTodo(const QString& draft)
{
    if (!m_board.addTodo(draft.toStdString())) return false;
    edited();
    return true;
}

void NotesBoardModel::toggle(const QString& id)
{
    m_board.toggle(id.toStdString());
    edited();
}

void NotesBoardModel::remove(const QString& id)
{
    const std::size_t before = m_board.todos.size();
    m_board.remove(id.toStdString());
    // An id that is not on the board leaves the size as it was, and then nothing is announced or
    // saved.
    if (m_board.todos.size() != before) edited();
}

void NotesBoardModel::copyMarkdown() { m_context.copy(qtext(m_board.markdown())); }

void NotesBoardModel::saveMarkdown()
{
    const std::string markdown = m_board.markdown();
    // The text is taken before the file is chosen, so edits made meanwhile are not exported. The
    // pointer turns null if the model is destroyed before the answer comes.
    m_context.chooseFile(L("Notas") + ".md",
                         [self = QPointer<NotesBoardModel>(this), markdown](std::optional<std::string> path) {
                             if (!self || !path) return;
                             if (writeFileAtomically(*path, markdown, 0644))
                                 self->setNotice(L("Não deu para salvar o arquivo"));
                             else self->setNotice(std::nullopt);
                         });
}

void NotesBoardModel::saveNow()
{
    if (m_pendingSave) m_pendingSave();
    m_pendingSave = nullptr;
    // Only an edit is written: a board shown and left alone keeps its file as it is.
    if (m_canSave && m_edited) write(m_board);
}

void NotesBoardModel::edited()
{
    emit changed();
    if (!m_canSave) return;
    m_edited = true;
    // Another edit restarts the delay: edits at 0 s and 0.3 s give one write, at 0.8 s, holding
    // both.
    if (m_pendingSave) m_pendingSave();
    m_pendingSave = m_context.scheduler.schedule(saveDelay, m_alive.guard([this, board = m_board] {
        m_pendingSave = nullptr;
        write(board);
    }));
}

void NotesBoardModel::write(const NotesBoard& board)
{
    if (m_context.store.save(board)) {
        // The edit flag falls only when the written board is still the current one; after a failed
        // save it stays up, so `saveNow` tries again.
        if (board == m_board) m_edited = false;
        // A good save takes back just the save failure; a notice left by the load, such as the
        // recovery one, stays.
        if (m_notice == qtext(L(saveFailed))) setNotice(std::nullopt);
    } else {
        setNotice(L(saveFailed));
    }
}

void NotesBoardModel::setNotice(std::optional<std::string> text)
{
    const QString notice = text ? qtext(*text) : QString();
    if (notice == m_notice) return;
    m_notice = notice;
    emit noticeChanged();
}

}  // namespace skerrow
