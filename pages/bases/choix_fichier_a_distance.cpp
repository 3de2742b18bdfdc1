/*
 * Completes the names chosen in a remote file dialog, forwards its file operations to the server,
 * and decides whether the dialog may close. TFichiersChoixADistance keeps the connection and the
 * target and makes a client from them for each operation. ValiderChoixADistance reaches the server
 * and the user through function objects alone, so it runs without a window or a connection;
 * TQuestionsServeurChoix::De ties its questions to a real client.
 */
#include "pages/bases/choix_fichier_a_distance.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "pages/bases/explorateur_a_distance.h"

#include <QStringList>

#include <algorithm>

namespace orvane {

namespace {

constexpr TypeFormeChemin kWindows = TypeFormeChemin::Windows;

// The last component of the path, after its last backslash: what the user
// typed in the name box, with any character the server's rules refuse.
QString NomSaisi(const QString& chemin) { return chemin.mid(chemin.lastIndexOf(u'\\') + 1); }

bool AUneExtension(const QString& chemin) {
  const QString nom = TPath::NomFichier(chemin, kWindows);
  const qsizetype point = nom.lastIndexOf(u'.');
  // The dot must be followed by something: "a." has no extension, while ".txt" counts as having
  // one.
  return point >= 0 && point < nom.size() - 1;
}

// Characters that no Windows path holds.
bool CaractereInterditDansChemin(QChar c) {
  return c.unicode() < 32 || c == u'"' || c == u'<' || c == u'>' || c == u'|';
}

QString Lignes(std::initializer_list<QString> lignes) { return QStringList(lignes).join(u'\n'); }

}  // namespace

QString CheminInitialChoixADistance(const QString& repertoireInitial, const QString& nomFichier) {
  return TPath::Make(repertoireInitial, nomFichier, false, kWindows);
}

QString CompleterExtensionOuverture(const QString& chemin, const QString& extension) {
  if (extension.isEmpty() || AUneExtension(chemin)) return chemin;
  return chemin + u'.' + extension;
}

QString CompleterExtensionSauvegarde(const QString& chemin, const QString& extension) {
  if (extension.isEmpty() || AUneExtension(chemin)) return chemin;
  if (std::any_of(chemin.begin(), chemin.end(), CaractereInterditDansChemin))
    throw EArgumentException(SCaracteresInterdits, {chemin});
  QString resultat = chemin;
  // A name typed with a bare final dot keeps a single one: "C:\Sauv\a." with "sauv" or ".sauv"
  // gives "C:\Sauv\a.sauv".
  if (resultat.endsWith(u'.')) resultat.chop(1);
  return resultat + (extension.startsWith(u'.') ? extension : u'.' + extension);
}

// --- TFichiersChoixADistance

TFichiersChoixADistance::TFichiersChoixADistance(IServiceNotifSystemeFichierADistance* proxy,
                                                 IInvocateurMultiple* multicast, IAttente* attente)
    : FProxy(proxy), FMulticast(multicast), FAttente(attente) {}

TClientSystemeFichierADistance TFichiersChoixADistance::Client() const {
  // Built anew at each call, so a target set by DefinirCible applies from the next request on.
  return TClientSystemeFichierADistance(FProxy.get(), FMulticast.get(), FCible, FAttente.get());
}

bool TFichiersChoixADistance::FichierAccessible(const QString& nomFichier, bool pourEcriture) {
  TClientSystemeFichierADistance client = Client();
  // The file may not exist yet when it is to be written, so the question is put about its folder,
  // with the write check.
  if (pourEcriture) return client.EstUnCheminAccessible(TPath::Dossier(nomFichier, kWindows), false, true);
  QString fichier = nomFichier;
  while (fichier.endsWith(u'\\')) fichier.chop(1);
  return client.EstUnCheminAccessible(fichier, true, false);
}

bool TFichiersChoixADistance::LireFichier(const QString& nomFichier, QByteArray& contenu) {
  contenu = Client().RecupererContenuFichier(nomFichier);
  // Success is judged by the content alone, so a caller cannot tell an empty file from one that
  // gave nothing.
  return !contenu.isEmpty();
}

bool TFichiersChoixADistance::EcrireFichier(const QString& nomFichier, const QByteArray& contenu) {
  return Client().EnregistrerContenuFichier(nomFichier, contenu);
}

bool TFichiersChoixADistance::RepertoireAccessible(const QString& repertoire, bool pourEcriture) {
  return Client().EstUnCheminAccessible(repertoire, false, pourEcriture);
}

// --- The dialog's checks

TQuestionsServeurChoix TQuestionsServeurChoix::De(TClientSystemeFichierADistance& client) {
  return {[&client](const QString& chemin, bool estUnFichier, bool verifierDroitEcrire) {
            return client.EstUnCheminAccessible(chemin, estUnFichier, verifierDroitEcrire);
          },
          [&client](const QString& chemin, QString& texteErreur) {
            return client.TesterDroitEcritureFichier(chemin, texteErreur);
          }};
}

bool ValiderChoixADistance(const QString& chemin, uint8_t options, const QString& caption,
                           const TQuestionsServeurChoix& questions, const TMessagesChoix& messages) {
  // A folder choice is accepted here without any question to the server.
  if ((options & kOptionModeFichier) == 0) return true;
  const bool enregistrement = (options & kOptionModeEnregistrement) != 0;
  try {
    // Existence is asked without the write check, so that a read-only file is still recognised as
    // existing and gets its own message in save mode.
    if (questions.CheminAccessible(chemin, true, false)) {
      if (!enregistrement) return true;
      QString texteErreur;
      // The right to write is asked before the user is, so nobody agrees to a replacement that the
      // server would then refuse.
      if (questions.DroitEcritureFichier(chemin, texteErreur))
        return messages.Demander(Lignes({chemin, SVoulezVousRemplacerFichier.Charger()}), caption);
      messages.Informer(texteErreur, QString());
      return false;
    }
    if (!enregistrement) {
      messages.Informer(Lignes({chemin, SFichierInaccessibleServeur.Charger(), SVerifierNomFichier.Charger()}),
                        caption);
      return false;
    }
    const QString nom = NomSaisi(chemin);
    // From here the file is missing and is to be created. The name is checked before its folder,
    // so a forbidden character is reported as such and not as an inaccessible folder.
    if (!NomDossierWindowsValide(nom)) {
      QStringList caracteres;
      for (QChar c : CaracteresInterditsNomWindows()) caracteres << QString(c);
      messages.Informer(Format(SNomFichierCaracteresInterdits, {caracteres.join(u' ')}), QString());
      return false;
    }
    // Cutting by length keeps the final backslash: "C:\Sauv\a.sauv" has 14 characters and its name
    // 6, which leaves the 8 of "C:\Sauv\".
    const QString dossier = chemin.left(chemin.size() - nom.size());
    if (!questions.CheminAccessible(dossier, false, false)) {
      messages.Informer(
          Lignes({dossier, SRepertoireInaccessibleServeur.Charger(), SSelectionnerRepertoireExistant.Charger()}),
          caption);
      return false;
    }
    // An empty name holds no forbidden character and so passes the earlier test. A path such as
    // "C:\Sauv\" stops here, after its folder was found accessible.
    if (nom.isEmpty()) {
      messages.Informer(SFournirNomFichier.Charger(), caption);
      return false;
    }
    return true;
  } catch (const std::exception& e) {
    // An exception while asking the server counts as a refusal: its message is shown and the
    // dialog stays open.
    messages.Informer(MessageException(e), caption);
    return false;
  }
}

}  // namespace orvane
