// The vocabulary of the automatic exports shared by every export screen:
// the display names of the platforms and partners that receive exports
// (TCleCryptageExport), the rows offered in the platform choice, the ENT
// platforms offered in each distribution country, and the message of an
// error cause of the platform information request.
//
//   TCleCryptageExport::GetStringAffichagePartenaire(u"KOSMOS"_qs);   // "Skolengo"
//   TCleCryptageExport::GetInfosAffichablePartenairesENT(SoclesENTDuPays(FRANCE));
//   MessageErreurExportENT(TypeErreurExportENT::EEE_ENTNonAutorise, detail);
#pragma once

#include "contrats/descriptions_identite.h"
#include "contrats/parametres_tache_auto_contrat.h"
#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SAucunPartenaire, "Aucun");
OV_TEXTE_RESSOURCE(SErreurInterneXmlExport, "Erreur interne: problème XML");
OV_TEXTE_RESSOURCE(SClientNonRenseigneExport, "Numéro de client non renseigné");
OV_TEXTE_RESSOURCE(SRNENonRenseigneExport, "Le code RNE de l'établissement n'est pas renseigné.");
OV_TEXTE_RESSOURCE(SEchecCommunicationExport, "Problème d'accès à internet ou au réseau.");
OV_TEXTE_RESSOURCE(SENTNonAutoriseExport, "Cet ENT n'a pas acquis de droits pour récupérer les données générées");
OV_TEXTE_RESSOURCE(SRestrictionDepartementExport,
                   "Votre établissement n'est pas autorisé à exporter vers le socle ENT choisi.");

// The key of "no platform".
inline constexpr char16_t kSocleENTAucun[] = u"Aucun";

// One row of the platform choice.
struct TypeInfosPartenaireENT {
  QString SocleEntPartenaire;
  QString StrNomAffiche;
  bool Activable = false;
  friend bool operator==(const TypeInfosPartenaireENT&, const TypeInfosPartenaireENT&) = default;
};
using TypeTabInfosPartenaireENT = std::vector<TypeInfosPartenaireENT>;

class TCleCryptageExport {
 public:
  // The display name of a key (compared with letter case): "Aucun" gives
  // the text "Aucun", a key outside the table an empty text.
  static QString GetStringAffichagePartenaire(const QString& socleEnt);
  // Every key but "Aucun".
  static bool GetActivablePartenaire(const QString& socleEnt);
  // "Aucun" first, not activable; then one activable row per key with a
  // display name, in ascending order of the names.
  static TypeTabInfosPartenaireENT GetInfosAffichablePartenairesENT(const QStringList& partenairesExport);
  // The keys of the table, each with its display name ("Aucun" last).
  static QStringList Cles();
};

// The ENT platforms offered in that distribution country, in order.
QStringList SoclesENTDuPays(TypePaysDistribution pays);

// The cause's text; with a detail, the text, a line break, then the detail.
QString MessageErreurExportENT(TypeErreurExportENT cause, const QString& detail);

}  // namespace orvane
