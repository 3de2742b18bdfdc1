/*
 * Runs one support request from start to finish: a mail object is built and initialised, an
 * installed form edits it, a base copy is written if wanted, and the parent class sends the
 * result. The windows are a set of functions shared by the whole process, so this code reaches the
 * graphical side without depending on it, and gives up when no form is installed. Initialisation
 * must come before the form, and the copy before the sending. A launcher object offers the same
 * run to callers that hold only generic interfaces.
 */
#include "assistance/courrier_assistance_utile.h"

#include "foundation/text/normalisation.h"

#include <QFileInfo>

#include <utility>

namespace orvane {

namespace {

// Built on the first call, so windows can be installed at any point of the start-up; until then
// each function in it tests false.
TypeEcransCourrierAssistance& Ecrans() {
  static TypeEcransCourrierAssistance ecrans;
  return ecrans;
}

}  // namespace

TypeEcransCourrierAssistance InstallerEcransCourrierAssistance(TypeEcransCourrierAssistance ecrans) {
  return std::exchange(Ecrans(), std::move(ecrans));
}

IPtr<IPieceJointeCourrierAssistance> CapturerEcranCourrierAssistance() {
  return Ecrans().CapturerEcran ? Ecrans().CapturerEcran() : nullptr;
}

bool TCourrierAssistanceUtile::Lancer(IInformationApplication* informationApplication,
                                      ISessionsClientsHttp* sessionsHttp, IAttente* attente,
                                      IInfoBasePourEnvoiAssistance* infoBasePourAssistance,
                                      IGestionnaireListeTokenSAV* gestionnaireListeToken,
                                      const TypePiecesJointesCourrierAssistance& piecesJointes,
                                      TypeOptionBaseJointe optionBaseJointe) {
  // A copy is taken, so the form's function stays alive even if other windows are installed while
  // it is open.
  const auto saisir = Ecrans().Saisir;
  if (!saisir) return false;
  TCourrierAssistanceUtile courrier(informationApplication, sessionsHttp, attente, infoBasePourAssistance,
                                    piecesJointes);
  courrier.Init();
  const bool enMemoire = optionBaseJointe == objBaseJointeEnMemoire;
  if (enMemoire) courrier.SetEnvoiBaseMemoire(true);
  int32_t nbJours = 0;
  if (!saisir(courrier, optionBaseJointe, gestionnaireListeToken, nbJours)) return false;
  // The form may have changed the choice of a base, so it is read only now. The copy must exist
  // before the sending, which reads it back from the working folder; that folder goes when the
  // local mail is destroyed on return.
  if (courrier.AvecBase()) courrier.PreparerCopieBase(enMemoire, nbJours);
  return courrier.EnvoyerMailAssistance();
}

bool TCourrierAssistanceUtile::VerifierAccesInternet() {
  const auto verifier = Ecrans().VerifierAccesInternet;
  return verifier ? verifier(SessionsHttp(), Attente()) : TCourrierAssistance::VerifierAccesInternet();
}

TCourrierAssistanceUtile::TCourrierAssistanceUtile(IInformationApplication* informationApplication,
                                                   ISessionsClientsHttp* sessionsHttp, IAttente* attente,
                                                   IInfoBasePourEnvoiAssistance* infoBasePourAssistance,
                                                   const TypePiecesJointesCourrierAssistance& piecesJointes)
    : TCourrierAssistance(informationApplication, sessionsHttp, attente, SME_Applicative),
      FInfoBasePourAssistance(infoBasePourAssistance) {
  PiecesJointes() = piecesJointes;
}

QString TCourrierAssistanceUtile::TexteEnTete() { return TCourrierAssistance::TexteEnTete().trimmed(); }

void TCourrierAssistanceUtile::Init() {
  TCourrierAssistance::Init();
  if (FInfoBasePourAssistance) {
    // These setters also write to the store, so the base's values replace the identity just read
    // by the parent and become the remembered one.
    SetNumeroClient(FInfoBasePourAssistance->NumeroClientBase());
    SetTypeDeVersion(FInfoBasePourAssistance->TexteTypeDeVersion());
    SetVersionHebergee(FInfoBasePourAssistance->EstHebergee());
    QString extension, emplacement, filtre;
    FInfoBasePourAssistance->ParametresRechercheBase(extension, emplacement, filtre);
    SetParametresRechercheBase(extension, emplacement, filtre);
  }
  // Set before ActualiserVersionBase, which compares the base's version with it; the base name is
  // emptied before that call too, since only an empty name takes the base's.
  SetVersionLogiciel(InformationApplication() ? InformationApplication()->Version() : TypeVersion());
  SetNomBase(QString());
  ActualiserVersionBase();
  SetProgession(NouvelleProgression(SEnvoiEmailEnCours.Charger()).get());
}

void TCourrierAssistanceUtile::ActualiserVersionBase() {
  // Forgotten first, so that the early returns below leave no version from an earlier base.
  OublierVersionBase();
  if (!FInfoBasePourAssistance) return;
  if (NomBase().isEmpty()) SetNomBase(FInfoBasePourAssistance->GetNomBase());
  if (!FInfoBasePourAssistance->EstBaseEnService()) return;
  const TypeVersion version = FInfoBasePourAssistance->GetVersionBase();
  SetNomEtablissement(FInfoBasePourAssistance->NomEtablissementBase());
  SetRneEtablissement(FInfoBasePourAssistance->RneEtablissementBase());
  if (version != VersionLogiciel()) SetVersionBase(version);
}

// Cuts after the last separator of either kind, then at the last dot: C:\bases\lycee.v2.db gives
// lycee.v2 before the ASCII conversion. Without a separator both searches give -1, and -1 + 1
// keeps the whole name.
QString TCourrierAssistanceUtile::NomCopieBase(const QString& nomBase) {
  // The base may be named in a server's Windows form.
  QString nom = nomBase.mid(std::max(nomBase.lastIndexOf(u'/'), nomBase.lastIndexOf(u'\\')) + 1);
  const qsizetype point = nom.lastIndexOf(u'.');
  // A dot in first place is kept, otherwise a name such as .base would become empty.
  if (point > 0) nom.truncate(point);
  return NomFichierAsciiSansEspaces(nom) + u".zip"_qs;
}

void TCourrierAssistanceUtile::PreparerCopieBase(bool enMemoire, int32_t nbJours) {
  if (!FInfoBasePourAssistance) return;
  QByteArray octets;
  bool copie = false;
  if (Progession()) Progession()->Afficher();
  if (enMemoire) {
    copie = FInfoBasePourAssistance->CopieBaseEnMemoire(nbJours, RepertoireTempAssistance(), octets);
  } else if (!NomBase().isEmpty()) {
    copie = FInfoBasePourAssistance->CopieBaseFichier(nbJours, NomBase(), RepertoireTempAssistance(), true, octets);
  }
  if (Progession()) Progession()->Masquer();
  if (copie && !octets.isEmpty()) EcrireCopieBase(NomCopieBase(NomBase()), octets);
}

IPtr<IPieceJointeAssistance> TLanceurCourrierAssistance::PieceJointeJournalEvenement(ISourceJournalEvenements* source) {
  return IPtr<IPieceJointeAssistance>(Creer<TPieceJointeJournalEvenement>(source));
}

bool TLanceurCourrierAssistance::Lancer(IInformationApplication* informationApplication, IInterface* sessionsHttp,
                                        IInterface* attenteParam,
                                        const TypeTableauPiecesJointesAssistance& piecesJointes) {
  const IPtr<ISessionsClientsHttp> sessions = Interroger<ISessionsClientsHttp>(sessionsHttp);
  const IPtr<IAttente> attente = Interroger<IAttente>(attenteParam);
  TypePiecesJointesCourrierAssistance pieces;
  for (const IPtr<IPieceJointeAssistance>& piece : piecesJointes)
    if (IPtr<IPieceJointeCourrierAssistance> pj = Interroger<IPieceJointeCourrierAssistance>(piece)) pieces.append(pj);
  // Without base information, Init keeps the remembered identity and PreparerCopieBase returns at
  // once, even though AvecBase starts true.
  return TCourrierAssistanceUtile::Lancer(informationApplication, sessions.get(), attente.get(), nullptr, nullptr,
                                          pieces, objSansBaseJointe);
}

bool TLanceurCourrierAssistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICourrierAssistanceUtile>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
