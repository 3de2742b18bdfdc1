/*
 * Provides the two ends of a named pipe channel, carried by local sockets. The server end opens
 * its listening socket when first needed, then creates one instance socket per OuvrirCanal and
 * starts an acceptance on it; the client end connects once per run. Each end checks the other's
 * account: the server when the channel is described, the client before it gives out the channel's
 * number. The server's FNbInstances rises in OuvrirCanal and falls in FermerCanal, so a channel
 * whose opening failed after its number was set must be closed too.
 */
#include "communication/canaux/point_dattache_tubes_nommes.h"

#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/acl_posix.h"
#include "platform/dossiers/tubes_nommes.h"

#include <algorithm>
#include <cerrno>

namespace orvane {

namespace {

// The description of a pipe channel: its name, backslashes doubled, and its number.
QString DescriptionTube(const char16_t* role, const QString& nom, TCanal canal) {
  // In JSON a single backslash starts an escape, so a name containing one needs it doubled to be
  // read back unchanged.
  QString echappe = nom;
  echappe.replace(u'\\', u"\\\\"_qs);
  return QStringLiteral("{\"type\":\"namedpipe\",\"role\":\"%1\",\"name\":\"%2\",\"handle\":\"0x%3\"}")
      .arg(QString::fromUtf16(role), echappe, QString::number(canal, 16));
}

// The constructors keep this code in FErreurChemin, where 0 stands for a usable path, so a failure
// must not come out as 0.
int32_t DerniereErreurPointDattacheTubesNommes() { return errno != 0 ? errno : EIO; }

}  // namespace

// One match is enough: the account itself or any shared group. User 1000 in groups 10 and 20 is
// admitted when group 20 is allowed, even if the account list holds only 0. Two empty lists admit
// nobody.
bool PairAdmisTube(uint32_t utilisateur, const std::vector<uint32_t>& groupesDuPair,
                   const std::vector<uint32_t>& comptesAutorises, const std::vector<uint32_t>& groupesAutorises) {
  if (std::find(comptesAutorises.begin(), comptesAutorises.end(), utilisateur) != comptesAutorises.end()) return true;
  return std::any_of(groupesDuPair.begin(), groupesDuPair.end(), [&](uint32_t g) {
    return std::find(groupesAutorises.begin(), groupesAutorises.end(), g) != groupesAutorises.end();
  });
}

TPointDAttacheServeurTubesNommes::TPointDAttacheServeurTubesNommes(const QString& nom, uint32_t modeOuverture,
                                                                   uint32_t modeDonnees, uint32_t nbInstancesMax,
                                                                   uint32_t tailleTamponSortie,
                                                                   uint32_t tailleTamponEntree,
                                                                   uint32_t timeoutParDefaut, const QString& sddl)
    : TObjetInterfacable(true),
      FNom(nom),
      FModeOuverture(modeOuverture),
      FModeDonnees(modeDonnees),
      FNbInstancesMax(nbInstancesMax),
      FTailleTamponSortie(tailleTamponSortie),
      FTailleTamponEntree(tailleTamponEntree),
      FTimeoutParDefaut(timeoutParDefaut),
      FComptesAutorises(plateforme::ComptesAutorisesParDefaut()) {
  // Without a descriptor FDroits stays empty, and OuvrirEcoute then gives access to the owner
  // alone.
  if (!sddl.isEmpty()) FDroits = CreerDroitsWindows(sddl, false);
  // The error is kept instead of thrown; OuvrirCanal returns it later as a code and Ecouter raises
  // it.
  if (!plateforme::CheminTube(FNom, FChemin)) FErreurChemin = DerniereErreurPointDattacheTubesNommes();
}

TPointDAttacheServeurTubesNommes::~TPointDAttacheServeurTubesNommes() { FermerEcoute(); }

bool TPointDAttacheServeurTubesNommes::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPointDAttacheCanauxCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TPointDAttacheServeurTubesNommes::FermerEcoute() {
  // Lets Finaliser and the destructor both call this. It also keeps an object that is not
  // listening from removing a pipe name that another may be using.
  if (!FEcoute) return;
  FEcoute.Reinitialiser();
  // The association went with the socket; left true, the flag would make the next OuvrirCanal skip
  // reopening the listening socket.
  FEcouteAssociee = false;
  plateforme::SupprimerTube(FChemin);
}

// Leaves alone a listening socket that Ecouter opened before the run.
int32_t TPointDAttacheServeurTubesNommes::Initialiser(plateforme::TypeBoucleCompletion&) { return 0; }

int32_t TPointDAttacheServeurTubesNommes::Finaliser() {
  FermerEcoute();
  return 0;
}

int32_t TPointDAttacheServeurTubesNommes::OuvrirEcoute() {
  // Ecouter may already have opened it, so a repeated call keeps the existing socket.
  if (FEcoute) return 0;
  if (FErreurChemin != 0) return FErreurChemin;
  if (!plateforme::PreparerDossierTubes()) return DerniereErreurPointDattacheTubesNommes();
  // The rights of the descriptor, the owner's alone without one.
  plateforme::TypeDroitsPosix droits;
  droits.proprietaire = plateforme::kPermLecture | plateforme::kPermEcriture;
  if (FDroits && !plateforme::DescripteurEnDroitsPosix(FDroits->GetDescripteurSecurite(), droits))
    return DerniereErreurPointDattacheTubesNommes();
  // Owner rights go to bits 6 to 8 and the group's to bits 3 to 5, with nothing for others: 6 and
  // 0 give octal 0600, 6 and 6 give 0660.
  const uint32_t mode = static_cast<uint32_t>(droits.proprietaire) << 6 | static_cast<uint32_t>(droits.groupeConsole)
                                                                              << 3;
  FEcoute.Reinitialiser(plateforme::EcouterTube(FChemin, EstEnModeMessage(), mode, static_cast<int>(FNbInstancesMax)));
  return FEcoute ? 0 : DerniereErreurPointDattacheTubesNommes();
}

// Starts listening ahead of a run and reports failure by exception, unlike the calls of the end
// point contract. The socket is not yet tied to a loop; the first OuvrirCanal does that.
void TPointDAttacheServeurTubesNommes::Ecouter() {
  const int32_t code = OuvrirEcoute();
  if (code != 0) throw ExceptionErreurSysteme(SEcouteTubeImpossible, code, FNom);
}

int32_t TPointDAttacheServeurTubesNommes::OuvrirCanal(plateforme::TypeBoucleCompletion& port,
                                                      plateforme::TypeBlocOverlapped* overlapped, QByteArray&,
                                                      TCanal& canal) {
  // Only the first instance of the end point's life asks to be the first.
  FModeOuverture &= ~kPremiereInstanceTube;
  if (FErreurChemin != 0) return FErreurChemin;
  // Instances still waiting for a client count as well as connected ones, because the count rises
  // when the instance is created.
  if (FNbInstances >= FNbInstancesMax) return EBUSY;
  // Tests the association and not the socket, since after Ecouter the socket exists but no loop
  // follows it.
  if (!FEcouteAssociee) {
    if (const int32_t code = OuvrirEcoute(); code != 0) return code;
    if (!port.Associer(FEcoute.Get())) {
      // The code is read before FermerEcoute, whose own system calls could change errno. Closing
      // lets the next call start again from the opening.
      const int32_t code = DerniereErreurPointDattacheTubesNommes();
      FermerEcoute();
      return code;
    }
    FEcouteAssociee = true;
  }
  // The instance: a socket that stands for the connection until it comes.
  const int instance = plateforme::CreerInstanceTube(EstEnModeMessage());
  if (instance < 0) return DerniereErreurPointDattacheTubesNommes();
  // The number is given out and counted before the steps that may fail, so the caller's
  // FermerCanal both closes the socket and takes it off the count.
  canal = static_cast<TCanal>(instance);
  ++FNbInstances;
  if (!port.Associer(instance)) return DerniereErreurPointDattacheTubesNommes();
  if (port.DemarrerAcceptation(FEcoute.Get(), overlapped, instance)) return 0;
  // The pending code passes through as it is: the client's arrival will be told by the packet
  // keyed by overlapped.
  return errno == plateforme::kCodeOperationEnCours ? plateforme::kCodeOperationEnCours
                                                    : DerniereErreurPointDattacheTubesNommes();
}

bool TPointDAttacheServeurTubesNommes::DescriptionCanal(TCanal canal, QString& texte) {
  uint32_t utilisateur = 0;
  if (!plateforme::UtilisateurPair(static_cast<int>(canal), utilisateur)) return false;
  // Another account may reach the socket through the group: it is not served.
  std::vector<uint32_t> groupes;
  // The peer's groups are asked for only when some group is allowed; otherwise the account alone
  // decides and a failed group lookup cannot refuse it.
  if (!FGroupesAutorises.empty() && !plateforme::GroupesPair(static_cast<int>(canal), groupes)) return false;
  if (!PairAdmisTube(utilisateur, groupes, FComptesAutorises, FGroupesAutorises)) return false;
  texte = DescriptionTube(u"server", FNom, canal);
  return true;
}

int32_t TPointDAttacheServeurTubesNommes::FermerCanal(TCanal canal) {
  if (canal == CanalAucun) return 0;
  // Lowered before the close and whatever its result, so a failing close does not use up a place
  // under FNbInstancesMax. The test keeps the count from passing below zero.
  if (FNbInstances > 0) --FNbInstances;
  return plateforme::FermerSocketTube(static_cast<int>(canal)) ? 0 : DerniereErreurPointDattacheTubesNommes();
}

TPointDAttacheClientTubeNomme::TPointDAttacheClientTubeNomme(const QString& nom, uint32_t accesDesire, uint32_t mode)
    : TObjetInterfacable(true),
      FNom(nom),
      FAccesDesire(accesDesire),
      FMode(mode),
      FComptesAutorises(plateforme::ComptesAutorisesParDefaut()) {
  if (!plateforme::CheminTube(FNom, FChemin)) FErreurChemin = DerniereErreurPointDattacheTubesNommes();
}

bool TPointDAttacheClientTubeNomme::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPointDAttacheCanauxCommunication>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TPointDAttacheClientTubeNomme::Initialiser(plateforme::TypeBoucleCompletion&) {
  // Allows one new connection attempt in this run.
  FCanalOuvert = false;
  return 0;
}

int32_t TPointDAttacheClientTubeNomme::OuvrirCanal(plateforme::TypeBoucleCompletion& port,
                                                   plateforme::TypeBlocOverlapped*, QByteArray&, TCanal& canal) {
  if (FCanalOuvert) return 0;
  // Set before anything can fail, so the later openings of the run answer 0 without trying again.
  FCanalOuvert = true;
  if (FErreurChemin != 0) return FErreurChemin;
  // A folder that others could write could hold anybody's socket.
  if (!plateforme::VerifierDossierTubes()) return DerniereErreurPointDattacheTubesNommes();
  // No packet follows this connection: overlapped goes unused and the answer below is final.
  const int socket = plateforme::ConnecterTube(FChemin, EstEnModeMessage());
  if (socket < 0) return DerniereErreurPointDattacheTubesNommes();
  // Whoever could put a socket under the name is not the server: closed before a byte goes.
  uint32_t utilisateur = 0;
  if (!plateforme::UtilisateurPair(socket, utilisateur) ||
      std::find(FComptesAutorises.begin(), FComptesAutorises.end(), utilisateur) == FComptesAutorises.end()) {
    // canal is not set yet, so the caller has no number to close and the socket must be closed
    // here.
    plateforme::FermerSocketTube(socket);
    return EACCES;
  }
  // From here on the caller closes the socket through FermerCanal, even when the association below
  // fails.
  canal = static_cast<TCanal>(socket);
  return port.Associer(socket) ? 0 : DerniereErreurPointDattacheTubesNommes();
}

bool TPointDAttacheClientTubeNomme::DescriptionCanal(TCanal canal, QString& texte) {
  // The peer's account needs no check at this point, since OuvrirCanal verified it before giving
  // out the number.
  texte = DescriptionTube(u"client", FNom, canal);
  return true;
}

int32_t TPointDAttacheClientTubeNomme::FermerCanal(TCanal canal) {
  if (canal == CanalAucun) return 0;
  return plateforme::FermerSocketTube(static_cast<int>(canal)) ? 0 : DerniereErreurPointDattacheTubesNommes();
}

}  // namespace orvane
