#include "assistance/courrier_assistance_utile.h"

#include "foundation/text/normalisation.h"

#include <QFileInfo>

namespace orvane {

TCourrierAssistanceUtile::TCourrierAssistanceUtile(IInformationApplication* AInformationApplication,
                                                   ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                   IInfoBasePourEnvoiAssistance* AInfoBasePourAssistance,
                                                   const TypePiecesJointesCourrierAssistance& APiecesJointes)
    : TCourrierAssistance(AInformationApplication, ASessionsHttp, AAttente, SME_Applicative),
      FInfoBasePourAssistance(AInfoBasePourAssistance) {
  PiecesJointes() = APiecesJointes;
}

QString TCourrierAssistanceUtile::TexteEnTete() { return TCourrierAssistance::TexteEnTete().trimmed(); }

void TCourrierAssistanceUtile::Init() {
  TCourrierAssistance::Init();
  if (FInfoBasePourAssistance) {
    SetNumeroClient(FInfoBasePourAssistance->NumeroClientBase());
    SetTypeDeVersion(FInfoBasePourAssistance->TexteTypeDeVersion());
    SetVersionHebergee(FInfoBasePourAssistance->EstHebergee());
    QString extension, emplacement, filtre;
    FInfoBasePourAssistance->ParametresRechercheBase(extension, emplacement, filtre);
    SetParametresRechercheBase(extension, emplacement, filtre);
  }
  SetVersionLogiciel(InformationApplication() ? InformationApplication()->Version() : TypeVersion());
  SetNomBase(QString());
  ActualiserVersionBase();
  SetProgession(NouvelleProgression(SEnvoiEmailEnCours.Charger()).get());
}

void TCourrierAssistanceUtile::ActualiserVersionBase() {
  OublierVersionBase();
  if (!FInfoBasePourAssistance) return;
  if (NomBase().isEmpty()) SetNomBase(FInfoBasePourAssistance->GetNomBase());
  if (!FInfoBasePourAssistance->EstBaseEnService()) return;
  const TypeVersion version = FInfoBasePourAssistance->GetVersionBase();
  SetNomEtablissement(FInfoBasePourAssistance->NomEtablissementBase());
  SetRneEtablissement(FInfoBasePourAssistance->RneEtablissementBase());
  if (version != VersionLogiciel()) SetVersionBase(version);
}

QString TCourrierAssistanceUtile::NomCopieBase(const QString& ANomBase) {
  // The base may be named in a server's Windows form.
  QString nom = ANomBase.mid(std::max(ANomBase.lastIndexOf(u'/'), ANomBase.lastIndexOf(u'\\')) + 1);
  const qsizetype point = nom.lastIndexOf(u'.');
  if (point > 0) nom.truncate(point);
  return NomFichierAsciiSansEspaces(nom) + u".zip"_qs;
}

void TCourrierAssistanceUtile::PreparerCopieBase(bool AEnMemoire, int32_t ANbJours) {
  if (!FInfoBasePourAssistance) return;
  QByteArray octets;
  bool copie = false;
  if (Progession()) Progession()->Afficher();
  if (AEnMemoire) {
    copie = FInfoBasePourAssistance->CopieBaseEnMemoire(ANbJours, RepertoireTempAssistance(), octets);
  } else if (!NomBase().isEmpty()) {
    copie = FInfoBasePourAssistance->CopieBaseFichier(ANbJours, NomBase(), RepertoireTempAssistance(), true, octets);
  }
  if (Progession()) Progession()->Masquer();
  if (copie && !octets.isEmpty()) EcrireCopieBase(NomCopieBase(NomBase()), octets);
}

}  // namespace orvane
