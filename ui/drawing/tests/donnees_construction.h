// The data files that the build writes for the tests (the code table, the
// glyphs and pictures that the sources ask for), read line by line.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace orvane {

// The lines of the file, trimmed, comments and blank lines left out; none
// when it cannot be read.
inline QStringList LignesDonnees(const char* chemin) {
  QFile fichier(QString::fromUtf8(chemin));
  if (!fichier.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  QStringList lignes;
  for (const QString& ligne : QString::fromUtf8(fichier.readAll()).split(u'\n'))
    if (!ligne.trimmed().isEmpty() && !ligne.startsWith(u'#')) lignes.append(ligne.trimmed());
  return lignes;
}

}  // namespace orvane
