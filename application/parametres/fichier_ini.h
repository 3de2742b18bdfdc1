// The reading of the small INI files that lie beside the program (the
// ".lng" description of the language modules, "ExConfig.ini" of the example
// bases): UTF-8 text, a leading byte-order mark dropped, "[section]" lines
// opening sections in file order, "key=value" lines (both trimmed) and ";"
// comment lines. One reader serves every such file.
//
//   const TypeFichierIni ini = LireFichierIni(octets);
//   for (const TypeSectionIni& s : ini.Sections)
//     if (s.Nom.startsWith(u"Base_"_qs)) use(s.Valeur(u"Chemin"_qs));
//
// Pure functions over values; any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace orvane {

// One section, as often as its header appears: its name as written
// (trimmed) and its keys in order of first appearance, a later line of the
// same key (without regard to case) replacing the value.
struct TypeSectionIni {
  QString Nom;
  std::vector<std::pair<QString, QString>> Cles;

  // The key's value (without regard to case); defaut when absent.
  QString Valeur(const QString& cle, const QString& defaut = QString()) const;
  bool Contient(const QString& cle) const;
};

// The sections in file order; lines before the first header go to a first
// section of empty name, present only when it holds a key.
struct TypeFichierIni {
  std::vector<TypeSectionIni> Sections;
};

// Reads an INI text. A line that is neither a header, a key with a name
// before its "=", a comment nor blank is skipped; nothing raises.
TypeFichierIni LireFichierIni(const QByteArray& octets);

}  // namespace orvane
