/*
 * Turns INI text into sections of keys in one pass, then answers lookups by scanning a section's
 * keys. LireFichierIni keeps a pointer to the section being filled: a header moves it, and a key
 * line updates or extends what it points at.
 */
#include "application/parametres/fichier_ini.h"

#include <QList>
#include <QStringView>

namespace orvane {

namespace {

std::pair<QString, QString>* Trouver(std::vector<std::pair<QString, QString>>& cles, const QString& cle) {
  for (auto& c : cles)
    if (c.first.compare(cle, Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

}  // namespace

QString TypeSectionIni::Valeur(const QString& cle, const QString& defaut) const {
  for (const auto& c : Cles)
    if (c.first.compare(cle, Qt::CaseInsensitive) == 0) return c.second;
  return defaut;
}

bool TypeSectionIni::Contient(const QString& cle) const {
  for (const auto& c : Cles)
    if (c.first.compare(cle, Qt::CaseInsensitive) == 0) return true;
  return false;
}

TypeFichierIni LireFichierIni(const QByteArray& octets) {
  TypeFichierIni fichier;
  QString texte = QString::fromUtf8(octets);
  if (texte.startsWith(QChar(0xFEFF))) texte.remove(0, 1);
  TypeSectionIni* section = nullptr;
  for (const QStringView brute : QStringView(texte).split(u'\n')) {
    const QStringView ligne = brute.trimmed();
    if (ligne.isEmpty() || ligne.startsWith(u';')) continue;
    if (ligne.startsWith(u'[') && ligne.endsWith(u']') && ligne.size() >= 2) {
      // The pointer is taken again after each push_back, since the vector may reallocate and leave
      // the old one dangling.
      fichier.Sections.push_back(TypeSectionIni{ligne.mid(1, ligne.size() - 2).trimmed().toString(), {}});
      section = &fichier.Sections.back();
      continue;
    }
    const qsizetype egal = ligne.indexOf(u'=');
    // Covers both a missing "=" (-1) and an empty name (0). Only the first "=" separates, so
    // "a=b=c" gives key "a" and value "b=c".
    if (egal <= 0) continue;
    const QString cle = ligne.left(egal).trimmed().toString();
    QString valeur = ligne.mid(egal + 1).trimmed().toString();
    // True only for a key met before any header.
    if (!section) {
      fichier.Sections.insert(fichier.Sections.begin(), TypeSectionIni{});
      section = &fichier.Sections.front();
    }
    if (auto* existante = Trouver(section->Cles, cle)) {
      existante->second = std::move(valeur);
    } else {
      section->Cles.emplace_back(cle, std::move(valeur));
    }
  }
  return fichier;
}

}  // namespace orvane
