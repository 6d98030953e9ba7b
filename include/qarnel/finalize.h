/* Finalization of derived-type objects. */
#pragma once

#include <assert.h>
#include <stdint.h>

#include "qarnel/descriptor.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The finalization record of a type is an array descriptor, followed after the last of its dimensions
   by a for_final_actions. These are further bits of its flags. */
enum {
  FOR_FINAL_ELEMENTAL = 8,
  FOR_FINAL_TAKES_DESCRIPTOR = 16,
  FOR_FINAL_OBJECT_DESCRIBED = 32 /* the object is passed as a descriptor of its own */
};

/* What the field of a component holds. */
enum {
  FOR_COMPONENT_RECORD = 0, /* a finalization record that describes the object too */
  FOR_COMPONENT_INLINE = 1,
  FOR_COMPONENT_POINTER = 2 /* the object's address, or its descriptor if the type's record says so */
};

typedef struct for_final_component {
  int32_t kind;
  int32_t reserved;
  int64_t offset;
  for_array_descriptor* type;
} for_final_component;

/* `count` records of for_final_component follow it. */
typedef struct for_final_list {
  int32_t count;
  int32_t reserved;
} for_final_list;

/* Any of the three may be null. */
typedef struct for_final_actions {
  int64_t reserved[4];
  void (*procedure)(void*);
  const for_final_list* parent; /* of one component, whatever its count says */
  const for_final_list* components;
} for_final_actions;

static_assert(sizeof(for_final_component) == 24 && sizeof(for_final_list) == 8, "binary interface");
static_assert(offsetof(for_final_actions, procedure) == 32 && sizeof(for_final_actions) == 56,
              "binary interface");

/* Calls the final procedure, then finalizes the components, and then the parent. */
void for_finalize(for_array_descriptor* record, void* object);

#ifdef __cplusplus
}
#endif
