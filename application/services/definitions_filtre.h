// The kinds of file that a file chooser offers: a title and an extension
// each ("Sauvegardes", ".sauv"), possibly gathered under a group title, in
// display order, and whether an all-files entry that gathers every mask is
// wanted. The remote explorer shows them in its filter box; the local file
// dialogs take the filter text of ConstruireChaineFiltre.
//
//   TypeDefinitionsFiltre f = TypeDefinitionsFiltre::Create(
//       {TypeDefinitionFiltre::Create(u"Sauvegardes"_qs, u".sauv"_qs), ...}, true);
//   TypeDefinitionFiltre tous;
//   if (f.TryContruireFiltreTous(tous)) ... // "Tous les fichiers (*.sauv;*.zip)", "*.sauv;*.zip"
//   f.ConstruireChaineFiltre();             // "Tous les fichiers (*.sauv;*.zip)|*.sauv;*.zip|Sauvegardes (*.sauv)|*.sauv|..."
//
// Value types; thread-safe as values are.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(STousLesFichiers, "Tous les fichiers");

struct TypeDefinitionFiltre {
  QString Titre;
  // With its leading dot; the file mask is "*" followed by it.
  QString Extension;
  // The caption of a group of kinds; empty for none.
  QString TitreRegroupement;

  static TypeDefinitionFiltre Create(const QString& titre, const QString& extension,
                                     const QString& titreRegroupement = QString()) {
    return {titre, extension, titreRegroupement};
  }
  void Init(const QString& titre, const QString& extension, const QString& titreRegroupement = QString()) {
    *this = Create(titre, extension, titreRegroupement);
  }
  // The mask "*" + extension.
  QString Masque() const { return u'*' + Extension; }
};

struct TypeDefinitionsFiltre {
  std::vector<TypeDefinitionFiltre> FDefinitions;
  bool FAvecFiltreTous = false;

  static TypeDefinitionsFiltre Create(std::vector<TypeDefinitionFiltre> definitions, bool avecFiltreTous) {
    return {std::move(definitions), avecFiltreTous};
  }
  int NombreFiltres() const { return static_cast<int>(FDefinitions.size()); }
  const TypeDefinitionFiltre& Get(int position) const { return FDefinitions.at(static_cast<size_t>(position)); }
  // With the all-files entry wanted and more than one definition: its
  // extension the masks of every definition joined with ";", its title
  // "Tous les fichiers (<masks>)"; false otherwise.
  bool TryContruireFiltreTous(TypeDefinitionFiltre& tous) const;
  // The filter text of a file dialog: pairs of a label and its masks, all
  // separated by "|". First the all-files entry (as TryContruireFiltreTous
  // gives it); then, for each definition in order, its group the first time
  // that group comes (labelled with the group title and the masks of this
  // and every later definition of the group), then the definition itself
  // ("<title> (*<ext>)|*<ext>").
  QString ConstruireChaineFiltre() const;
};

}  // namespace orvane
