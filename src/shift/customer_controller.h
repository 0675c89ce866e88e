#pragma once
// Brings the customers of a shift in: keeps the customer figures, the seats and the exit
// layers, lets one customer in whenever an arrival timer has ticked and a seat is free, hands
// each its order list, pays tips, removes customers that have walked out, ends a customer-count
// tier when enough have gone, and tells serving which customer a plate should go to.
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/object.h"

namespace ks {

class Customer;
struct SubLevels;

class CustomerController : public Component {
  KS_COMPONENT(CustomerController)
 public:
  using LevelCompleteEvent = Event<bool, bool>::Handler;
  using UpdateUI = Event<>::Handler;

  static inline Ref<CustomerController> instance;
  /// Ends a customer-count tier: (true, false).
  static inline Event<bool, bool> OnLevelComplete;
  /// Raised once for every customer about to be created.
  static inline Event<> OnUpdateUI;

  int currentCustomerCount = 0;           ///< next entry of the tier's order-list rotation
  bool canCreate = false;                 ///< an arrival timer has allowed one more customer
  std::vector<TemplateRef> CustomerList;  ///< every figure; id n is entry n - 1
  std::vector<TemplateRef> CustomersOutsideList;  ///< figures not in the restaurant
  std::vector<Ref<Customer>> CustomersInsideList;
  std::vector<int> FreeSeatIndexList;
  std::vector<bool> availableSeatForCustomers;  ///< one per seat: true = free
  std::vector<std::string> CustomerExitLayerList;
  std::vector<Vec3> seatPositions;  ///< in the customers' parent space
  Ref<GameObject> customersHolder;
  TemplateRef coinTemplate;  ///< the floating tip text
  /// Optional: a coin picture that flies from the paying customer to the top bar's goal icon.
  TemplateRef coinFlyTemplate;
  int coinFlyCount = 3;
  Ref<GameObject> customerGenLeftPoint;
  Ref<GameObject> customerGenRightPoint;

  void InitializeValues();
  /// Starts one more repeating arrival timer: first tick after 0.1 s, then every GetDelay().
  void GenerateCustomers();
  int GetDelay() const;
  int GetDifficultyLevel() const;
  void AllowCustomerCreation() { canCreate = true; }
  int GetCustomerPatience() const;
  int GetCustomerOrderCount();
  TemplateRef GetCustomerOrder(int id) const;
  /// Pays `tip` coins and floats "+tip" up from kitchen point `pos` as the camera shows it, on
  /// the HUD canvas.
  void GenerateTip(Vec3 pos, int tip);
  /// Sends `coinFlyCount` coins from `from` (a position on `canvas`) to the HUD's goal icon.
  void FlyCoins(GameObject& canvas, Vec3 from);
  void ResetDetails(Customer* c);
  Customer* GetCustomerWithMinPatience();
  /// Sorts CustomersInsideList in place in serving order and returns it.
  std::vector<Ref<Customer>>& GetSortedCustomerList(bool isLikesGP);
  std::vector<Ref<Customer>>& GetSortedCustomers(std::vector<Ref<Customer>>& custList);
  std::vector<Ref<Customer>>& GetLikeSortedCustomerList(std::vector<Ref<Customer>>& custList);
  bool HaveEnoughCustomer();
  void AddCustomerCount() { ++currentCustomerCount; }

  void DeclareFields(FieldVisitor& v) override;
  void DeclareMethods(MethodTable& t) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const SubLevels* Tier() const;
  void CreateCustomer(int seat);
  void DropDeparted();
  bool owner_ = false;
};

}  // namespace ks
