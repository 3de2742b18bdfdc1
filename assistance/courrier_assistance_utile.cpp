#include "assistance/courrier_assistance_utile.h"

#include "foundation/text/normalisation.h"

#include <QFileInfo>

#include <utility>

namespace orvane {

namespace {

TypeEcransCourrierAssistance& Ecrans() {
  static TypeEcransCourrierAssistance ecrans;
  return ecrans;
}

}  // namespace

TypeEcransCourrierAssistance InstallerEcransCourrierAssistance(TypeEcransCourrierAssistance AEcrans) {
  return std::exchange(Ecrans(), std::move(AEcrans));
}

IPtr<IPieceJointeCourrierAssistance> CapturerEcranCourrierAssistance() {
  return Ecrans().CapturerEcran ? Ecrans().CapturerEcran() : nullptr;
}

bool TCourrierAssistanceUtile::Lancer(IInformationApplication* AInformationApplication,
                                      ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                      IInfoBasePourEnvoiAssistance* AInfoBasePourAssistance,
                                      IGestionnaireListeTokenSAV* AGestionnaireListeToken,
                                      const TypePiecesJointesCourrierAssistance& APiecesJointes,
                                      TypeOptionBaseJointe AOptionBaseJointe) {
  const auto saisir = Ecrans().Saisir;
  if (!saisir) return false;
  TCourrierAssistanceUtile courrier(AInformationApplication, ASessionsHttp, AAttente, AInfoBasePourAssistance,
                                    APiecesJointes);
  courrier.Init();
  const bool enMemoire = AOptionBaseJointe == objBaseJointeEnMemoire;
  if (enMemoire) courrier.SetEnvoiBaseMemoire(true);
  int32_t nbJours = 0;
  if (!saisir(courrier, AOptionBaseJointe, AGestionnaireListeToken, nbJours)) return false;
  if (courrier.AvecBase()) courrier.PreparerCopieBase(enMemoire, nbJours);
  return courrier.EnvoyerMailAssistance();
}

bool TCourrierAssistanceUtile::VerifierAccesInternet() {
  const auto verifier = Ecrans().VerifierAccesInternet;
  return verifier ? verifier(SessionsHttp(), Attente()) : TCourrierAssistance::VerifierAccesInternet();
}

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

IPtr<IPieceJointeAssistance> TLanceurCourrierAssistance::PieceJointeJournalEvenement(
    ISourceJournalEvenements* ASource) {
  return IPtr<IPieceJointeAssistance>(Creer<TPieceJointeJournalEvenement>(ASource));
}

bool TLanceurCourrierAssistance::Lancer(IInformationApplication* AInformationApplication, IInterface* ASessionsHttp,
                                        IInterface* AAttente,
                                        const TypeTableauPiecesJointesAssistance& APiecesJointes) {
  const IPtr<ISessionsClientsHttp> sessions = Interroger<ISessionsClientsHttp>(ASessionsHttp);
  const IPtr<IAttente> attente = Interroger<IAttente>(AAttente);
  TypePiecesJointesCourrierAssistance pieces;
  for (const IPtr<IPieceJointeAssistance>& piece : APiecesJointes)
    if (IPtr<IPieceJointeCourrierAssistance> pj = Interroger<IPieceJointeCourrierAssistance>(piece)) pieces.append(pj);
  return TCourrierAssistanceUtile::Lancer(AInformationApplication, sessions.get(), attente.get(), nullptr, nullptr,
                                          pieces, objSansBaseJointe);
}

bool TLanceurCourrierAssistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICourrierAssistanceUtile>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
