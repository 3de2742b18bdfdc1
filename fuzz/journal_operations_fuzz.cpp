// The operations journal's current file is read back at each start: whatever
// bytes it holds, opening never raises, the current journal reads back as a
// document, and one addition gives a file that reopens with one more event.
#include "console/services/admin_serveur_journal_evenement.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

// The events of the current journal, as its query gives them.
int32_t NombreEvenements(TAdminServeurJournalEvenement* journal) {
  TDocumentDom document;
  Verifier(TDocumentDom::ChargerTexte(journal->GetJournal({}, 0), document));
  TListeNoeudsDom evenements;
  Verifier(document.selectNodes(u"/ROOT/EVENTS/EVENT"_qs, evenements));
  return evenements.length();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static QTemporaryDir dossier;
  static const bool declares = [] {
    DeclarerMetaInfosFormats();
    return true;
  }();
  (void)declares;
  QDir(dossier.path()).removeRecursively();
  QDir().mkpath(dossier.path());
  TAdminServeurJournalEvenement::TypeParametres p;
  p.Dossier = dossier.path();
  // No rotation: the count must grow by one.
  p.NombreEvenementsRotation = std::numeric_limits<int32_t>::max() / 2;
  p.TailleMaxFichier = std::numeric_limits<int64_t>::max();
  {
    QDir().mkpath(dossier.path() + u"/JournalOperations"_qs);
    QFile f(dossier.path() + u"/JournalOperations/JournalOperations.xml"_qs);
    Verifier(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(donnees), static_cast<qint64>(taille));
  }
  try {
    int32_t avant = 0;
    {
      IPtr<TAdminServeurJournalEvenement> journal(Creer<TAdminServeurJournalEvenement>(p));
      avant = NombreEvenements(journal.get());
      journal->AjouterEvenement({u"HIST"_qs}, 0, u"ajouté"_qs);
    }
    IPtr<TAdminServeurJournalEvenement> relu(Creer<TAdminServeurJournalEvenement>(p));
    Verifier(NombreEvenements(relu.get()) == avant + 1);
  } catch (const std::exception&) {
    Verifier(false);
  }
  return 0;
}
