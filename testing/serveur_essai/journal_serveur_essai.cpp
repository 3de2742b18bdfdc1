#include "testing/serveur_essai/journal_serveur_essai.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>

namespace orvane::test {

QString TEntreeJournalServeurEssai::EnJson() const {
  QJsonObject o;
  o[u"canal"_qs] = canal == CanalAucun ? -1 : static_cast<qint64>(canal);
  o[u"genre"_qs] = genre;
  o[u"taille"_qs] = static_cast<qint64>(taille);
  o[u"autorisations"_qs] = static_cast<qint64>(autorisations);
  o[u"numero"_qs] = numero;
  if (!origine.isEmpty()) o[u"origine"_qs] = origine;
  if (!destination.isEmpty()) o[u"destination"_qs] = destination;
  return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

bool TJournalServeurEssai::Ouvrir(const QString& chemin) {
  auto fichier = std::make_unique<QFile>(chemin);
  if (!fichier->open(QIODevice::WriteOnly | QIODevice::Append, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
    if (errno == 0) errno = EACCES;
    return false;
  }
  FFichier = std::move(fichier);
  return true;
}

void TJournalServeurEssai::Noter(const TEntreeJournalServeurEssai& entree) {
  FEntrees.push_back(entree);
  if (!FFichier) return;
  FFichier->write(entree.EnJson().toUtf8() + '\n');
  FFichier->flush();
}

}  // namespace orvane::test
