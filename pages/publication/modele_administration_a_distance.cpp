/*
 * Holds the state behind the remote administration page: settings come from the manager, and the
 * allowed blocks are copied into a local table sorted by address. A change of settings goes to the
 * server first and the manager is then reread, so the page shows what the server kept. A change of
 * blocks is made in the table first and the whole list is then sent; a refusal rebuilds the table
 * from the manager. Server errors are shown to the user here instead of reaching the caller.
 */
#include "pages/publication/modele_administration_a_distance.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/network/ports_tcp.h"
#include "pages/publication/gestion_administration_a_distance.h"
#include "pages/publication/modele_ajoute_plage_ip.h"

namespace orvane {

namespace {

// A result of 0 makes two blocks duplicates for the unique index, so this comparison decides both
// the display order and which blocks can coexist.
int32_t Comparer(const TypeAdresseIP& a, const TypeAdresseIP& b, int32_t /*niveau*/) {
  int resultat = 0;
  TypeAdresseIP::ComparaisonAdresseIP(a, b, resultat);
  return resultat;
}

}  // namespace

// ---- TXiAffichageAdministrationDistance ----

TXiAffichageAdministrationDistance::TXiAffichageAdministrationDistance() { FIndex = CreerOrdre(true, &Comparer); }

Cardinal TXiAffichageAdministrationDistance::NumeroALaLigne(int32_t ligne) const {
  if (ligne < 0 || ligne >= NombreArticles()) return 0;
  // Rows count from 0 and index positions from 1, so row 0 is position 1. The 0 returned for an
  // outside row means "no article" to the callers.
  return FIndex->NumeroALaPosition(ligne + 1);
}

TypeListeIPAutorisees TXiAffichageAdministrationDistance::Blocs() const {
  TypeListeIPAutorisees blocs;
  blocs.reserve(static_cast<size_t>(NombreArticles()));
  for (auto c = FIndex->Curseur(); c.MoveNext();) blocs.push_back(c.Contenu());
  return blocs;
}

// ---- TModeleAdministrationADistance ----

TModeleAdministrationADistance::TModeleAdministrationADistance(TGestionServeurAdministre* entite)
    : TObjetInterfacable(true),
      FEntite(entite),
      FGestion(entite->GetObjet<TGestionASAdministrationADistance>()),
      FTable(Creer<TXiAffichageAdministrationDistance>()) {}

TModeleAdministrationADistance::~TModeleAdministrationADistance() { FTable->Free(); }

bool TModeleAdministrationADistance::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

void TModeleAdministrationADistance::Remplir() {
  FTable->Vider();
  if (!FGestion) return;
  // The unique index drops a block the server sent twice.
  for (const TypeAdresseIP& bloc : FGestion->ListeIPAutorisees()) FTable->AjouterArticle(bloc);
}

TypeAffichageAdministrationDistance TModeleAdministrationADistance::Afficher() {
  TypeAffichageAdministrationDistance a;
  // Without a manager the default settings stand in, so the page can still be displayed.
  const TypeParametresAdministrationDistance parametres =
      FGestion ? FGestion->Parametres() : TypeParametresAdministrationDistance{};
  a.Message = FGestion ? FGestion->Message() : QString();
  a.Port = PortTCPEnChaine(parametres.PortTCP);
  a.Coche = parametres.Activer;
  a.ChampsActifs = a.Coche;
  if (!a.Coche) a.HintPort = SCocherConfigurerAdministration.Charger();
  // The table must be refilled before AucunBlocVisible counts its articles, otherwise the warning
  // would reflect the previous content.
  Remplir();
  a.AucunBlocVisible = AucunBlocVisible(a.Coche);
  return a;
}

bool TModeleAdministrationADistance::AucunBlocVisible(bool coche) const {
  return coche && FTable->NombreArticles() == 0;
}

void TModeleAdministrationADistance::ActualiserGestion() {
  if (!FGestion) return;
  try {
    FGestion->Actualiser();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

void TModeleAdministrationADistance::EnvoyerParametres(bool activer, const QString& adresse, uint16_t port) {
  try {
    // The service is looked up inside the try, so an error raised by the lookup is shown like a
    // refusal of the settings.
    FEntite->GetService<IServiceASAdministrationDistance>()->SetParametresAdministration(activer, adresse, port);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(),
                        activer ? SImpossibleActiverDistance.Charger() : SImpossibleDesactiverDistance.Charger());
  }
  // Runs after a refusal too, which brings the manager back to the values the server really holds.
  ActualiserGestion();
}

void TModeleAdministrationADistance::Activer(bool activer) {
  const TypeParametresAdministrationDistance parametres =
      FGestion ? FGestion->Parametres() : TypeParametresAdministrationDistance{};
  EnvoyerParametres(activer, parametres.AdresseEcoute, parametres.PortTCP);
}

uint16_t TModeleAdministrationADistance::Port() const { return FGestion ? FGestion->Parametres().PortTCP : 0; }

void TModeleAdministrationADistance::ChangerPort(uint16_t port) {
  // The server takes the three settings together, so the switch and the listening address are sent
  // back unchanged along with the new port.
  const TypeParametresAdministrationDistance parametres =
      FGestion ? FGestion->Parametres() : TypeParametresAdministrationDistance{};
  EnvoyerParametres(parametres.Activer, parametres.AdresseEcoute, port);
}

void TModeleAdministrationADistance::ValeursParDefaut() {
  try {
    FEntite->GetService<IServiceASAdministrationDistance>()->InitialiserParametres();
    // Being in the same try, this reading is skipped when the reset itself fails, and one message
    // covers either failure.
    if (FGestion) FGestion->Actualiser();
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

int32_t TModeleAdministrationADistance::NombreBlocs() const { return FTable->NombreArticles(); }

TypeAdresseIP TModeleAdministrationADistance::BlocALaLigne(int32_t ligne) const {
  TypeAdresseIP bloc;
  // An outside row gives number 0 and leaves the block empty, which HintLigne relies on to return
  // no hint.
  if (const Cardinal numero = FTable->NumeroALaLigne(ligne)) FTable->LireArticle(numero, bloc);
  return bloc;
}

QString TModeleAdministrationADistance::TexteLigne(int32_t ligne) const { return BlocALaLigne(ligne).EnChaine(); }

QString TModeleAdministrationADistance::HintLigne(int32_t ligne) const {
  const TypeAdresseIP bloc = BlocALaLigne(ligne);
  if (bloc.EstVide()) return QString();
  const QString premier = TexteAdresseSansPrefixe(bloc.Premier(-1));
  const QString dernier = TexteAdresseSansPrefixe(bloc.Dernier(-1));
  return premier == dernier ? premier : Format(SHintBlocDeA, {premier, dernier});
}

void TModeleAdministrationADistance::AppliquerBlocs(int32_t ligne, const TypeTableauAdressesIP& blocs) {
  // The article number is taken once, before the loop, because rows can move as soon as the table
  // changes. It is 0 for the creation row, so every block is then added.
  Cardinal numero = FTable->NumeroALaLigne(ligne);
  for (const TypeAdresseIP& bloc : blocs) {
    const Cardinal egal = FTable->Index()->PremierNumero(bloc, 0);
    // The equal block must go first, since the unique index cannot hold two. With rows A and B,
    // applying {B, C} to row 0 deletes the old B, turns A into B and adds C. The test against
    // numero spares the edited article when its block is unchanged.
    if (egal != 0 && egal != numero) FTable->SupprimerArticle(egal);
    if (numero != 0) {
      FTable->ModifierArticle(numero, bloc);
      // The row is used up, so the following blocks are added. A block repeated in the result then
      // deletes its earlier copy and is added again, which leaves one.
      numero = 0;
    } else {
      FTable->AjouterArticle(bloc);
    }
  }
  EnvoyerListe();
}

void TModeleAdministrationADistance::Supprimer(int32_t ligne) {
  const Cardinal numero = FTable->NumeroALaLigne(ligne);
  // The creation row and rows outside the table stop here, and nothing is sent.
  if (numero == 0) return;
  FTable->SupprimerArticle(numero);
  EnvoyerListe();
}

bool TModeleAdministrationADistance::EnvoyerListe() {
  try {
    // The complete list is sent each time, so the table must already hold the wanted final state.
    FEntite->GetService<IServiceASAdministrationDistance>()->SetListeMasquesIpAutorisees(FTable->Blocs());
    return true;
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
  // The manager has to be reread before Remplir, which copies its blocks; this discards the local
  // change that the server refused.
  ActualiserGestion();
  Remplir();
  return false;
}

}  // namespace orvane
