/*
 * Turns messages seen on a channel into journal entries and records them in memory, in a file, or
 * both. DeMessage reads the clear header when there is one and names the kind from its flags;
 * Noter then stores the entry and writes it as one line of JSON. The file must be opened first for
 * lines to be written, otherwise only the memory copy is possible.
 */
#include "testing/serveur_essai/journal_serveur_essai.h"

#include "communication/interlocuteurs/messages_interlocuteur.h"

#include <QJsonDocument>
#include <QtEndian>
#include <QJsonObject>

#include <cerrno>

namespace orvane::test {

QString TEntreeJournalServeurEssai::EnJson() const {
  QJsonObject o;
  // No channel is written as -1, which can't be confused with a real channel number.
  o[u"canal"_qs] = canal == CanalAucun ? -1 : static_cast<qint64>(canal);
  o[u"genre"_qs] = genre;
  o[u"taille"_qs] = static_cast<qint64>(taille);
  o[u"autorisations"_qs] = static_cast<qint64>(autorisations);
  o[u"numero"_qs] = numero;
  if (!origine.isEmpty()) o[u"origine"_qs] = origine;
  if (!destination.isEmpty()) o[u"destination"_qs] = destination;
  // The compact form has no line breaks, which keeps one entry to a line.
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

namespace {

// Flags combine, so the order of the tests decides: a request that also has the routing bit is
// "requete", not "routage". The declaration, withdrawal and probe bits count only with the routing
// bit; alone they give "message".
QString GenreDe(int32_t a) {
  if (a & AutorisationDonneesIntermediaire) return u"donnees-intermediaire"_qs;
  if (a & AutorisationSignalIntermediaire) return u"signal-intermediaire"_qs;
  // Calls under the fixed key carry the routing messages' bit too.
  if (a & AutorisationRequete) return u"requete"_qs;
  if (a & AutorisationReponse) return u"reponse"_qs;
  if (a & AutorisationNotification) return u"notification"_qs;
  if (a & AutorisationMessageRoutage) {
    if (a & AutorisationDeclaration) return u"declaration"_qs;
    if (a & AutorisationRetrait) return u"retrait"_qs;
    if (a & AutorisationSonde) return u"sonde"_qs;
    return u"routage"_qs;
  }
  return u"message"_qs;
}

}  // namespace

TEntreeJournalServeurEssai TEntreeJournalServeurEssai::DeMessage(TCanal canal, const QByteArray& message,
                                                                 uint32_t protocole, bool fluxOctets) {
  TEntreeJournalServeurEssai e;
  e.canal = canal;
  e.taille = static_cast<uint32_t>(message.size());
  // Provisional kind, kept when no header is recognised: a 15-byte message or one of another
  // protocol also keeps the default flags and number.
  e.genre = fluxOctets ? u"trame"_qs : u"message"_qs;
  // The clear header: protocol, flags, exchange number, length.
  if (message.size() >= 16 && qFromLittleEndian<quint32>(message.constData()) == protocole) {
    e.autorisations = qFromLittleEndian<quint32>(message.constData() + 4);
    e.numero = qFromLittleEndian<qint32>(message.constData() + 8);
    e.genre = GenreDe(static_cast<int32_t>(e.autorisations));
  }
  return e;
}

bool TJournalServeurEssai::Ouvrir(const QString& chemin) {
  auto fichier = std::make_unique<QFile>(chemin);
  // Appending keeps the entries of earlier runs. The permissions limit a newly created file to its
  // owner.
  if (!fichier->open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    // Gives the caller a non-zero errno to report even when the failed opening set none.
    if (errno == 0) errno = EACCES;
    return false;
  }
  // Replaced only after a successful opening, so a failure leaves a journal already open in use.
  FFichier = std::move(fichier);
  return true;
}

void TJournalServeurEssai::Noter(const TEntreeJournalServeurEssai& entree) {
  if (FEnMemoire) FEntrees.push_back(entree);
  if (!FFichier) return;
  FFichier->write(entree.EnJson().toUtf8() + '\n');
  // Flushed at each entry so that the lines already noted are in the file if the server stops
  // abruptly.
  FFichier->flush();
}

}  // namespace orvane::test
